/*
 * Runs one export inside a modal progress window. ExportRun does the work and reports through
 * callbacks that set the window's labels, while the window starts the run, asks for the final line
 * and passes on a cancel.
 */
#include "exchange/exports/ExecExport.h"

#include "core/startup/Globals.h"
#include "exchange/exports/ExportRun.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QLabel>

TF_ExecExport::TF_ExecExport(QWidget* parent)
    : ExecDialog(parent)
{
    setObjectName(QStringLiteral("F_ExecExport"));
    setWindowTitle(QStringLiteral("Datenexport"));
}

bool RunExport(Table* table, const QString& title, const QString& definitionName, int top, int left,
    const QString& filter, const QString& dataName)
{
    if (!table)
        return false;
    TF_ExecExport window;
    window.setWindowTitle(title);
    // A zero coordinate keeps the window's own: left 400 with top 0 moves it sideways only.
    if (left != 0 || top != 0)
        WindowFrame::placeFrame(window,
            QPoint(left != 0 ? left : WindowFrame::frameTopLeft(window).x(),
                top != 0 ? top : WindowFrame::frameTopLeft(window).y()));
    ExportRunView view;
    view.topLine = [&](const QString& t) { window.LabelFile->setText(t); };
    view.stageLine = [&](const QString& t) { window.LabelStage->setText(t); };
    view.bottomLine = [&](const QString& t) { window.LabelRecord->setText(t); };
    // Lets the window repaint and the click on "A&bbruch" arrive while the run is working.
    view.processEvents = [] { QApplication::processEvents(); };
    ExportRun run(*table, MandantImexPath + definitionName, MandantImexPath + dataName, filter, view);
    // The callbacks refer to local objects, which is valid because exec returns only after the
    // window has closed.
    window.work = [&] { run.run(); };
    window.finalStage = [&] { return QStringLiteral("Datenexport ") + run.status(); };
    window.onCancel = [&] { run.cancel(); };
    window.exec();
    return run.succeeded();
}
