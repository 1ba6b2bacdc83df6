// The engine's refusal escaping a timer's handler inside a dialog's loop, as a test's timer road
// can meet it: the test fails with the refusal's text, and the dialog's loop goes on and ends as
// usual, nothing unwound through it.
#include "platform/db/values/Errors.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(EscapedError, FailsTheTestWithItsTextAndTheDialogEndsAsUsual)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [] { ThrowBusy(); });
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = dialog.exec(),
        "Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen Sie es erneut.");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}
