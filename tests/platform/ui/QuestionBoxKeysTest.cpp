// A question of the program's own box is answered at the keyboard: J chooses "Ja", N "Nein",
// whichever button is the default. Only keys pressed while the box is shown answer it: those typed
// before it came up reach the field they were typed for once it is answered, and those typed at
// once after the answer reach the window below it.
#include "platform/ui/MessageBackend.h"
#include "support/ModalScript.h"
#include "support/WindowSystemInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// A customer number whose leaving asks a question, and the field after it.
struct AskingForm {
    QWidget window;
    QLineEdit* kunde = new QLineEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
    std::vector<MessageAnswer> answers;

    AskingForm()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(kunde);
        layout->addWidget(next);
        QObject::connect(kunde, &QLineEdit::editingFinished, [this] {
            MessageRequest request;
            request.kind = MessageKind::Question;
            request.title = QStringLiteral("Frage");
            request.text = QStringLiteral("Kundenadresse als Rechnungsanschrift verwenden?");
            request.buttons = MessageButtons::YesNo;
            request.defaultAnswer = MessageAnswer::Yes;
            answers.push_back(CurrentMessageBackend().show(request));
        });
        window.show();
        QApplication::setActiveWindow(&window);
        kunde->setFocus();
    }
};

// A box no key answers is closed, and the test fails, instead of waiting forever.
void CloseUnanswered(QTimer& timer)
{
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    timer.start(5000);
}

} // namespace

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
        QTimer unanswered;
        CloseUnanswered(unanswered);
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

TEST(QuestionBoxKeys, KeysTypedBeforeTheBoxCameUpAreNoAnswerAndReachTheirField)
{
    const auto scripted = InstallMessageBackend(nullptr);
    for (const Qt::Key answer : {Qt::Key_J, Qt::Key_N}) {
        SCOPED_TRACE(answer == Qt::Key_J ? "Ja" : "Nein");
        AskingForm form;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
        ModalScript script{[&](QWidget* modal) {
            ASSERT_NE(qobject_cast<QMessageBox*>(modal), nullptr);
            // The worker reads the box and answers it; the window system addresses the key to it.
            QueueWindowKey(modal->windowHandle(), answer, answer == Qt::Key_J ? "j" : "n");
        }};
        QTimer unanswered;
        CloseUnanswered(unanswered);
        // All typed before the program took the first key, as on a slow machine.
        QWindow* at = form.window.windowHandle();
        QueueWindowText(at, QStringLiteral("1"));
        QueueWindowKey(at, Qt::Key_Tab);
        QueueWindowText(at, QStringLiteral("Nordstadt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.answers.empty() && form.next->text().size() >= 9; }))
            << form.answers.size() << " answers, field: " << form.next->text().toStdString();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(form.answers,
            std::vector<MessageAnswer>{answer == Qt::Key_J ? MessageAnswer::Yes : MessageAnswer::No});
        EXPECT_EQ(form.kunde->text(), QStringLiteral("1"));
        EXPECT_EQ(form.next->text(), QStringLiteral("Nordstadt"));
    }
    InstallMessageBackend(scripted);
}

TEST(QuestionBoxKeys, KeysTypedAtOnceAfterTheAnswerReachTheWindowBelow)
{
    const auto scripted = InstallMessageBackend(nullptr);
    AskingForm form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    form.kunde->setText(QStringLiteral("1"));
    ModalScript script{[&](QWidget* modal) {
        // The answer and the text after it, typed before the box has gone: the window system
        // addresses them all to the box.
        QWindow* box = modal->windowHandle();
        QueueWindowKey(box, Qt::Key_Return, QStringLiteral("\r"));
        QueueWindowText(box, QStringLiteral("30159"));
    }};
    QTimer unanswered;
    CloseUnanswered(unanswered);
    QueueWindowKey(form.window.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.next->text().size() >= 5; }))
        << form.next->text().toStdString();
    EXPECT_EQ(form.answers, std::vector<MessageAnswer>{MessageAnswer::Yes});
    EXPECT_EQ(form.next->text(), QStringLiteral("30159"));
    InstallMessageBackend(scripted);
}
