// A question of the program's own box is answered at the keyboard: J chooses "Ja", N "Nein",
// whichever button is the default. Only keys pressed while the box is shown answer it: those typed
// before it came up reach the field they were typed for once it is answered, whatever key or click
// answers it, and so do letters typed at the box however late; those typed at once after the
// answer reach the window below it, and a box telling of a refusal drops what followed it.
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/window/BlockedInput.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/WindowSystemInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A customer number whose leaving asks a question, and the field after it. Asked as Tab leaves it,
// before the keyboard moves on, the customer's name is put into the field after it first, as a data
// field writes its value and the document editor fills in the customer; asked once the keyboard has
// moved on, nothing is put there.
class TabAskingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> beforeTab;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab && beforeTab)
            beforeTab();
        return QLineEdit::event(e);
    }
};

struct AskingForm {
    QWidget window;
    TabAskingEdit* kunde = new TabAskingEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
    std::vector<MessageAnswer> answers;

    explicit AskingForm(bool beforeTheKeyboardMoves = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(kunde);
        layout->addWidget(next);
        const auto ask = [this] {
            MessageRequest request;
            request.kind = MessageKind::Question;
            request.title = QStringLiteral("Frage");
            request.text = QStringLiteral("Kundenadresse als Rechnungsanschrift verwenden?");
            request.buttons = MessageButtons::YesNo;
            request.defaultAnswer = MessageAnswer::Yes;
            answers.push_back(CurrentMessageBackend().show(request));
        };
        if (beforeTheKeyboardMoves)
            kunde->beforeTab = [this, ask] {
                next->setText(QStringLiteral("Hausverwaltung Mustermann"));
                ask();
            };
        else
            QObject::connect(kunde, &QLineEdit::editingFinished, ask);
        // Modal, as the document editor is.
        window.setWindowModality(Qt::ApplicationModal);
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
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->close();
    });
    timer.start(kLoopHangMs);
}

// The program's box for the request, answered by `answer` once it is up; the answer the program
// got. The box's button captions go to `captions`.
MessageAnswer AnsweredBox(
    const MessageRequest& request, const std::function<void(QMessageBox*)>& answer, QStringList& captions)
{
    ModalScript script{[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        answer(box);
    }};
    QTimer unanswered;
    CloseUnanswered(unanswered);
    const MessageAnswer given = CurrentMessageBackend().show(request);
    EXPECT_EQ(script.remaining(), 0);
    return given;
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
        MessageRequest request;
        request.kind = MessageKind::Question;
        request.title = QStringLiteral("Bestätigung");
        request.text = QStringLiteral("Möchten Sie den Datensatz löschen?");
        request.buttons = c.buttons;
        request.defaultAnswer = c.defaultAnswer;
        const auto typed = [&c](QMessageBox* box) {
            // Typed where the keyboard is in the box, as a user does.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, c.key);
        };
        EXPECT_EQ(AnsweredBox(request, typed, captions), c.expected);
        EXPECT_TRUE(captions.contains(QStringLiteral("&Ja")) && captions.contains(QStringLiteral("&Nein")))
            << captions.join(QLatin1Char('|')).toStdString();
    }
    InstallMessageBackend(scripted);
}

TEST(QuestionBoxKeys, KeysTypedBeforeTheBoxCameUpOrTextTypedAtItReachTheirFieldWhateverAnswersIt)
{
    const auto scripted = InstallMessageBackend(nullptr);
    // The worker reads the box and answers it: a key the window system addresses to it, or a click
    // on its "Ja".
    struct Answer {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        MessageAnswer expected;
    };
    const Answer answers[] = {
        {"J", Qt::Key_J, "j", Qt::NoModifier, MessageAnswer::Yes},
        {"N", Qt::Key_N, "n", Qt::NoModifier, MessageAnswer::No},
        {"Return", Qt::Key_Return, "\r", Qt::NoModifier, MessageAnswer::Yes},
        {"Space", Qt::Key_Space, " ", Qt::NoModifier, MessageAnswer::Yes},
        {"Escape", Qt::Key_Escape, "\x1b", Qt::NoModifier, MessageAnswer::No},
        {"Alt+N", Qt::Key_N, "", Qt::AltModifier, MessageAnswer::No},
        {"click on Ja", Qt::Key_unknown, "", Qt::NoModifier, MessageAnswer::Yes},
    };
    // The word typed before the box came up, or begun before it and typed on at it once it was
    // there, a capital among its letters: text, no answer.
    struct Split {
        const char* before;
        const char* atTheBox;
        const char* word;
    };
    const Split splits[] = {{"Nordstadt", "", "Nordstadt"}, {"Nord", "Stadt", "NordStadt"}};
    for (const Split& split : splits)
        for (const bool beforeTheMove : {true, false})
            for (const Answer& answer : answers) {
                SCOPED_TRACE(testing::Message() << split.word << ", " << answer.name
                                                << (beforeTheMove ? ", asked before Tab moves the keyboard"
                                                                  : ", asked as the keyboard leaves"));
                AskingForm form(beforeTheMove);
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
                ModalScript script{[&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    QWindow* at = modal->windowHandle();
                    for (const QChar c : QString::fromLatin1(split.atTheBox)) {
                        if (c.isUpper()) {
                            QueueWindowKey(at, Qt::Key_Shift, {}, Qt::ShiftModifier);
                            QueueWindowKey(
                                at, Qt::Key_A + (c.unicode() - 'A'), QString(c), Qt::ShiftModifier);
                        } else {
                            QueueWindowText(at, QString(c));
                        }
                    }
                    if (answer.key != Qt::Key_unknown) {
                        QueueWindowKey(at, answer.key, QString::fromLatin1(answer.text), answer.modifiers);
                        return;
                    }
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == QLatin1String("&Ja"))
                            QueueWindowClick(at, b->mapTo(box, b->rect().center()));
                }};
                QTimer unanswered;
                CloseUnanswered(unanswered);
                // All typed before the program took the first key, as on a slow machine.
                QWindow* at = form.window.windowHandle();
                QueueWindowText(at, QStringLiteral("1"));
                QueueWindowKey(at, Qt::Key_Tab);
                QueueWindowText(at, QString::fromLatin1(split.before));
                // Until the word has reached a field, whichever.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return !form.answers.empty() && QApplication::activeModalWidget() == &form.window
                            && !WindowSystemInputQueued()
                            && (form.next->text() + form.kunde->text()).contains(QLatin1String(split.word));
                    },
                    kLoopHangMs))
                    << form.answers.size() << " answers, customer: " << form.kunde->text().toStdString()
                    << ", field: " << form.next->text().toStdString();
                EXPECT_EQ(script.remaining(), 0);
                EXPECT_EQ(form.answers, std::vector<MessageAnswer>{answer.expected});
                EXPECT_EQ(form.kunde->text().toStdString(), "1");
                // Tab selects what the field after it holds: the word typed there replaces it.
                EXPECT_EQ(form.next->text().toStdString(), split.word);
            }
    InstallMessageBackend(scripted);
}

// A box that tells of a refused input takes what is typed at it: what followed the refused input
// is dropped as a whole, none of it reaches the field.
TEST(QuestionBoxKeys, KeysTypedAtARefusalsBoxAreDroppedWithTheRefusedInput)
{
    const auto scripted = InstallMessageBackend(nullptr);
    AskingForm form;
    QObject::disconnect(form.kunde, &QLineEdit::editingFinished, nullptr, nullptr);
    QObject::connect(form.kunde, &QLineEdit::editingFinished, [&form] {
        BlockedInput::refused();
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.title = QStringLiteral("Fehler");
        request.text = QStringLiteral("Der Datensatz wird von einer anderen Arbeitsstation bearbeitet.");
        request.buttons = MessageButtons::Ok;
        form.answers.push_back(CurrentMessageBackend().show(request));
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    ModalScript script{[&](QWidget* modal) {
        QWindow* at = modal->windowHandle();
        QueueWindowKey(at, Qt::Key_S, QStringLiteral("S"), Qt::ShiftModifier);
        QueueWindowText(at, QStringLiteral("tadt"));
        QueueWindowKey(at, Qt::Key_Return, QStringLiteral("\r"));
    }};
    QTimer unanswered;
    CloseUnanswered(unanswered);
    QWindow* at = form.window.windowHandle();
    QueueWindowText(at, QStringLiteral("1"));
    QueueWindowKey(at, Qt::Key_Tab);
    QueueWindowText(at, QStringLiteral("Nord"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !form.answers.empty() && QApplication::activeModalWidget() == &form.window
                && !WindowSystemInputQueued();
        },
        kLoopHangMs));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(form.answers, std::vector<MessageAnswer>{MessageAnswer::Ok});
    EXPECT_EQ(form.kunde->text().toStdString(), "1");
    EXPECT_EQ(form.next->text().toStdString(), "");
    InstallMessageBackend(scripted);
}

TEST(QuestionBoxKeys, KeysTypedAtOnceAfterTheAnswerReachTheWindowBelow)
{
    const auto scripted = InstallMessageBackend(nullptr);
    for (const bool beforeTheMove : {true, false}) {
        SCOPED_TRACE(beforeTheMove ? "asked before Tab moves the keyboard" : "asked as the keyboard leaves");
        AskingForm form(beforeTheMove);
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
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !form.answers.empty() && !WindowSystemInputQueued()
                    && (form.next->text() + form.kunde->text()).contains(QLatin1Char('5'));
            },
            kLoopHangMs))
            << form.next->text().toStdString();
        EXPECT_EQ(form.answers, std::vector<MessageAnswer>{MessageAnswer::Yes});
        EXPECT_EQ(form.kunde->text().toStdString(), "1");
        EXPECT_EQ(form.next->text().toStdString(), "30159");
    }
    InstallMessageBackend(scripted);
}

// The box that asks whether to try again or to end: Enter tries again, Escape and "Beenden" end.
TEST(QuestionBoxKeys, EnterTriesAgainEscapeAndBeendenEnd)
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
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Beenden"))
                        QTest::mouseClick(b, Qt::LeftButton);
            },
            MessageAnswer::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        MessageRequest request;
        request.kind = MessageKind::Warning;
        request.title = QStringLiteral("Verimo");
        request.text = QStringLiteral("Die Sitzungsliste ist belegt.");
        request.buttons = MessageButtons::RetryQuit;
        request.defaultAnswer = MessageAnswer::Retry;
        EXPECT_EQ(AnsweredBox(request, c.answer, captions), c.expected);
        EXPECT_EQ(captions, QStringList({QStringLiteral("Erneut versuchen"), QStringLiteral("Beenden")}))
            << captions.join(u'|').toStdString();
    }
    InstallMessageBackend(scripted);
}
