/*
 * Shows the plan check in a modal window and lets the user save or print it. Activating the window
 * rebuilds the report into Memo1, and both saving and printing take their text from there, so they
 * put out what is on display without running the check again. Saving goes from the path choice in
 * SaveClick to SavePlanCheckText, which encodes the text and writes it.
 */
#include "planning/plancheck/Plancheck.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "core/startup/Globals.h"
#include "planning/plancheck/PlanCheckReport.h"
#include "platform/rtf/Codepage1252.h"
#include "platform/ui/desktop/NewNamed.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QString AskPlanCheckFile(QWidget* parent, const QString& proposal)
{
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Speichern unter"), proposal, QStringLiteral("Textdateien (*.txt)"));
}

} // namespace

TF_PlanCheck::TF_PlanCheck(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PlanCheck"));
    setWindowTitle(QStringLiteral("Nicht planbare Objekttätigkeiten"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    Memo1->setReadOnly(true);
    // The report aligns its numbers with blanks, so the columns line up only in a fixed-width
    // font, and wrapping would break the lines apart.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    btnSpeichern = NewNamed<QPushButton>("btnSpeichern", QStringLiteral("&Speichern"), this);
    btnDrucken = NewNamed<QPushButton>("btnDrucken", QStringLiteral("&Drucken"), this);
    btnSchliessen = NewNamed<QPushButton>("btnSchliessen", QStringLiteral("S&chließen"), this);
    buttons->addWidget(btnSpeichern);
    buttons->addWidget(btnDrucken);
    buttons->addStretch();
    buttons->addWidget(btnSchliessen);
    layout->addLayout(buttons);
    connect(btnSpeichern, &QPushButton::clicked, this, &TF_PlanCheck::SaveClick);
    connect(btnDrucken, &QPushButton::clicked, this, &TF_PlanCheck::PrintClick);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    chooseSaveFile = [this](const QString& proposal) { return AskPlanCheckFile(this, proposal); };
}

bool TF_PlanCheck::event(QEvent* e)
{
    // This event also comes when the user returns from another window, which runs the whole check
    // again. It is still handed to QDialog afterwards for the normal handling.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TF_PlanCheck::FormActivate()
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. That is why
    // both the error path and the normal path restore it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Memo1->setPlainText(BuildPlanCheckReport().join(QLatin1Char('\n')));
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}

void TF_PlanCheck::SaveClick()
{
    // The proposal lies in DataTempPath, or in TempPath when the former is empty.
    const QString folder = DataTempPath.isEmpty() ? TempPath : DataTempPath;
    QString path = chooseSaveFile(QDir(folder).filePath(QStringLiteral("Plancheck.txt")));
    if (path.isEmpty())
        return;
    // "liste" becomes "liste.txt", while "liste.csv" keeps its ending.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QString error;
    if (!SavePlanCheckText(path, Memo1->toPlainText(), &error))
        ShowErrorBox(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden:\r%2").arg(path, error));
}

void TF_PlanCheck::PrintClick()
{
    QPrinter printer;
    printer.setDocName(QStringLiteral("Datev-Übergabeprotokoll"));
    QPrintDialog dialog(&printer, this);
    // The dialog puts the user's choices into printer, which is used only after it was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Memo1->document()->print(&printer);
}

bool SavePlanCheckText(const QString& path, const QString& text, QString* errorText)
{
    QByteArray bytes;
    // The split keeps empty parts, so the blank line in the report's header survives. Every part
    // gets CR LF, the last one too; an empty text therefore gives a file with a single line end.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        for (const QChar c : line) {
            const unsigned char b = UnicodeToCp1252(c);
            // A result of 0 is written as a question mark, so each QChar yields exactly one byte
            // and the columns keep their positions. "ä" becomes byte 228.
            bytes.append(b ? char(b) : '?');
        }
        bytes.append("\r\n");
    }
    // The bytes are complete in memory before the file is touched, and the result and error text
    // go straight back to the caller.
    return WriteFileReplacing(path, bytes, errorText);
}

void ShowPlanCheckForm()
{
    // The window lives on the stack, so it must not be given WA_DeleteOnClose.
    TF_PlanCheck form;
    form.exec();
}
