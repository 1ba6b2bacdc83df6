// The box that asks whether to try again or to end: its German buttons, Enter tries again, Escape
// and "Beenden" end.
#include "platform/ui/MessageBackend.h"
#include "support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Each case runs the same path: a one-step script is set up first, then show() blocks in the box
// until the step answers it, and the returned answer is compared with the expected one.
TEST(RetryOrQuitBox, EnterTriesAgainEscapeAndBeendenEnd)
{
    // The box the program shows, not the tests' scripted one.
    const auto scripted = InstallMessageBackend(nullptr);
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        MessageAnswer expected;
    } cases[] = {
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, MessageAnswer::Retry},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, MessageAnswer::Quit},
        {"a click on Beenden",
            [](QMessageBox* box) {
                // The button is found by its caption, so if none matches nothing is clicked and
                // the box stays open until the timer below closes it.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Beenden"))
                        QTest::mouseClick(b, Qt::LeftButton);
            },
            MessageAnswer::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        ModalScript script{[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Read before the answer, while the box is still open; the check follows after show()
            // has returned.
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            c.answer(box);
        }};
        // Ends a box that no step closed, which would otherwise block show() for good. Being local
        // to the loop body, it cannot fire into a later case.
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        unanswered.start(5000);
        MessageRequest request;
        request.kind = MessageKind::Warning;
        request.title = QStringLiteral("Verimo");
        request.text = QStringLiteral("Die Sitzungsliste ist belegt.");
        request.buttons = MessageButtons::RetryQuit;
        request.defaultAnswer = MessageAnswer::Retry;
        EXPECT_EQ(CurrentMessageBackend().show(request), c.expected);
        // Zero left means the step did run, so the answer came from it.
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(captions, QStringList({QStringLiteral("Erneut versuchen"), QStringLiteral("Beenden")}))
            << captions.join(u'|').toStdString();
    }
    // Reached after failed checks too, as the ASSERT above leaves only its lambda.
    InstallMessageBackend(scripted);
}
