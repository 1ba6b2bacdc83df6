/*
 * Runs an import inside a modal progress window. RunImport connects the two through callbacks: the
 * run reports its texts and progress to the window, and the window starts, cancels and asks the
 * status of the run. All callbacks must be set before exec(), which blocks until the window
 * closes.
 */
#include "exchange/imports/ExecImport.h"

#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "exchange/imports/ImportRun.h"
#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace
{

// Import mode is on exactly while the window is shown, also when the run ends by an error.
struct ImportModeScope {
    ImportModeScope()
    {
        if (DataModule1)
            DataModule1->SetImportMode(true);
    }
    ~ImportModeScope()
    {
        if (DataModule1)
            DataModule1->SetImportMode(false);
    }
};

} // namespace

TF_ExecImport::TF_ExecImport(QWidget* parent)
    : ExecDialog(parent)
{
    setObjectName(QStringLiteral("F_ExecImport"));
}

void RunImport(Table* table, const QString& title, const QString& definitionName, const QString& indexField,
    const QString& dataName)
{
    if (!table)
        return;
    TF_ExecImport window;
    window.setWindowTitle(title);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        WindowFrame::placeFrame(
            window, WindowFrame::centredIn(screen->availableGeometry(), WindowFrame::frame(window).size()));
    }
    ImportRunView view;
    view.topLine = [&](const QString& t) { window.LabelFile->setText(t); };
    view.stageLine = [&](const QString& t) { window.LabelStage->setText(t); };
    view.bottomLine = [&](const QString& t) { window.LabelRecord->setText(t); };
    view.progress = [&](int maximum, int position) {
        // A maximum of 0 would turn the bar into Qt's endless busy display, so an import without
        // rows gets the range 0 to 1.
        window.ProgressBar1->setRange(0, std::max(1, maximum));
        window.ProgressBar1->setValue(position);
    };
    // The run works in the window's own thread; without these turns the window would neither
    // repaint nor react to a cancel.
    view.processEvents = [] { QApplication::processEvents(); };
    ImportRun run(*table, MandantImexPath + definitionName, MandantImexPath + dataName, indexField, view);
    window.work = [&] { run.run(); };
    // The status is read when the window asks for it, not now, while the run has not started.
    window.finalStage = [&] { return QStringLiteral("Datenimport ") + run.status(); };
    window.onCancel = [&] { run.cancel(); };
    // Declared last and so destroyed first: import mode ends before the run and the window go.
    ImportModeScope importMode;
    window.exec();
}
