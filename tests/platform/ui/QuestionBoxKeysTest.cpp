// A question of the program's own box is answered at the keyboard: J chooses "Ja", N "Nein",
// whichever button is the default.
#include "platform/ui/MessageBackend.h"
#include "support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(QuestionBoxKeys, JAndNAnswerTheWidgetBox)
{
    // The box the program shows, not the tests' scripted one.
    const auto scripted = InstallMessageBackend(nullptr);
    struct Case {
        const char* name;
        MessageButtons buttons;
        MessageAnswer defaultAnswer;
        Qt::Key key;
        MessageAnswer expected;
    };
    const Case cases[] = {
        {"J against the default Nein", MessageButtons::YesNo, MessageAnswer::No, Qt::Key_J,
            MessageAnswer::Yes},
        {"N against the default Ja", MessageButtons::YesNo, MessageAnswer::Yes, Qt::Key_N, MessageAnswer::No},
        {"J with Abbrechen", MessageButtons::YesNoCancel, MessageAnswer::Cancel, Qt::Key_J,
            MessageAnswer::Yes},
        {"N with Abbrechen", MessageButtons::YesNoCancel, MessageAnswer::Cancel, Qt::Key_N,
            MessageAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        ModalScript script{[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            // Typed where the keyboard is in the box, as a user does.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, c.key);
        }};
        // A box the key did not answer is closed, and the test fails, instead of waiting forever.
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        unanswered.start(5000);
        MessageRequest request;
        request.kind = MessageKind::Question;
        request.title = QStringLiteral("Bestätigung");
        request.text = QStringLiteral("Möchten Sie den Datensatz löschen?");
        request.buttons = c.buttons;
        request.defaultAnswer = c.defaultAnswer;
        EXPECT_EQ(CurrentMessageBackend().show(request), c.expected);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_TRUE(captions.contains(QStringLiteral("&Ja")) && captions.contains(QStringLiteral("&Nein")))
            << captions.join(QLatin1Char('|')).toStdString();
    }
    InstallMessageBackend(scripted);
}
