// The safety net under every handler: an error escaping a window's, a timer's or a key's handler
// is shown in the error box with its German text and the event loop goes on with what was typed (a
// window whose closing failed stays open); EAbort stays silent; errors met while such a box is open
// follow it, each once; what is no std::exception (the program's own end) passes on.
#include "platform/ui/desktop/EventSafetyNet.h"

#include "platform/db/values/Errors.h"
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TestEnvironment.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace
{

// Runs the handlers as the program's loop does, each in a timer's event of its own.
void RunInLoop(const std::vector<std::function<void()>>& handlers)
{
    QEventLoop loop;
    for (const auto& handler : handlers)
        QTimer::singleShot(0, handler);
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// A field whose key handler fails on F5, and whose window cannot be closed.
class FailingField : public QLineEdit
{
protected:
    void closeEvent(QCloseEvent*) override { throw EDatabaseError(QStringLiteral("Datensatz gesperrt")); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F5)
            throw EDatabaseError(QStringLiteral("Tabelle PLZ.DB existiert nicht."));
        QLineEdit::keyPressEvent(event);
    }
};

// A box that stays open while the program's events run, as a shown box does.
class OpenBox : public MessageBackend
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        texts << request.text;
        if (whileOpen)
            std::exchange(whileOpen, {})();
        return MessageAnswer::Ok;
    }
    QStringList texts;
    std::function<void()> whileOpen;
};

struct ProgramEnding {
    int code;
};

} // namespace

TEST(EventSafetyNet, AnErrorEscapingAHandlerIsShownOnceAndTheProgramGoesOnWithWhatWasTyped)
{
    ScopedMessageScript boxes;
    FailingField field;
    field.show();
    QTest::keyClicks(&field, QStringLiteral("Muster"));
    QTest::keyClick(&field, Qt::Key_F5);
    bool later = false;
    RunInLoop({[] { throw EAbort(); }, [] { throw std::runtime_error("Datei nicht lesbar"); },
        [&later] { later = true; }});
    EXPECT_TRUE(later) << "the loop went on";
    EXPECT_EQ(boxes->texts(), QStringList({"Tabelle PLZ.DB existiert nicht.", "Datei nicht lesbar"}));
    for (const MessageRequest& box : boxes->requests()) {
        EXPECT_EQ(box.kind, MessageKind::Error);
        EXPECT_EQ(box.title, QStringLiteral("Fehler"));
    }
    QTest::keyClicks(&field, QStringLiteral("mann"));
    EXPECT_EQ(field.text(), QStringLiteral("Mustermann"));

    boxes->clear();
    EXPECT_FALSE(field.close());
    EXPECT_TRUE(field.isVisible()) << "the window whose closing failed stays open";
    EXPECT_EQ(boxes->texts(), QStringList{"Datensatz gesperrt"});
}

TEST(EventSafetyNet, ErrorsWhileItsBoxIsOpenFollowItEachOnce)
{
    auto box = std::make_shared<OpenBox>();
    const auto previous = InstallMessageBackend(box);
    box->whileOpen = [] {
        const auto fail
            = [](const char* text) { return [text] { throw EDatabaseError(QString::fromUtf8(text)); }; };
        RunInLoop({fail("Datensatz gesperrt"), fail("Datensatz gesperrt"), fail("Tabelle fehlt")});
    };
    RunInLoop({[] { throw EDatabaseError(QStringLiteral("Tabelle fehlt")); }});
    InstallMessageBackend(previous);
    EXPECT_EQ(box->texts, QStringList({"Tabelle fehlt", "Datensatz gesperrt", "Tabelle fehlt"}));
}

TEST(EventSafetyNet, TheProgramsOwnEndPassesOn)
{
    ScopedMessageScript boxes;
    EXPECT_THROW(RunInLoop({[] { throw ProgramEnding{6}; }}), ProgramEnding);
    EXPECT_EQ(boxes->count(), 0);
}

int main(int argc, char** argv)
{
    QTemporaryDir workFolder;
    IsolateTestProgram(workFolder);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SafetyNetApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
