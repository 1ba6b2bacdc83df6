// Program entry: a placeholder main window until the start-up is wired in.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verimo"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Programmordner"), QStringLiteral("DIR"));
    QCommandLineOption quit(QStringLiteral("quit-after"), QStringLiteral("Nach ms beenden (Test)"),
                            QStringLiteral("MS"));
    parser.addOption(home);
    parser.addOption(quit);
    parser.process(app);
    QString dir = parser.value(home);
    if (dir.isEmpty())
        dir = qEnvironmentVariable("VERIMO_HOME");
    if (dir.isEmpty())
        dir = QDir::home().filePath(QStringLiteral("Verimo"));
    QDir().mkpath(dir);
    QMainWindow w;
    w.setObjectName(QStringLiteral("F_Main"));
    w.setWindowTitle(QStringLiteral("Verimo"));
    w.resize(800, 120);
    w.show();
    if (parser.isSet(quit))
        QTimer::singleShot(parser.value(quit).toInt(), &app, &QApplication::quit);
    return app.exec();
}
