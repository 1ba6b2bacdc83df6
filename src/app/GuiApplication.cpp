#include "GuiApplication.h"

#include "core/startup/ProgramStartup.h"
#include "platform/ui/desktop/EventSafetyNet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{

// A message of the window system's start, kept until it is known whether the start succeeds.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QList<HeldMessage>& heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

void HoldDuringStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt would abort next; its own lines name plugins, not what the user lacks.
        std::fputs(kNoDisplayText, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(StartupNoDisplay);
    }
    heldMessages().append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

std::unique_ptr<QApplication> CreateGuiApplication(int& argc, char** argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(HoldDuringStart);
    auto app = std::make_unique<SafetyNetApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : std::as_const(heldMessages())) {
        const QMessageLogContext context(
            m.file.constData(), m.line, m.function.constData(), m.category.constData());
        if (previous)
            previous(m.type, context, m.text);
    }
    heldMessages().clear();
    return app;
}
