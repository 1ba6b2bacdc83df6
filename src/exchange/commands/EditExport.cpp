/*
 * Lets the user edit a definition file as plain text in a modal dialog. The file is read whole and
 * closed before the dialog opens, and it is written again only after OK, through
 * SaveDefinitionFile.
 */
#include "exchange/commands/EditExport.h"

#include "core/base/Common.h"
#include "core/base/SmallFiles.h"
#include "exchange/ExchangeText.h"
#include "exchange/commands/DefinitionFile.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/window/WindowFrame.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_EditExport::TF_EditExport(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EditExport"));
    resize(736, 459);
    auto* layout = new QVBoxLayout(this);
    Memo1 = NewNamed<QPlainTextEdit>("Memo1", this);
    // One definition stays on one visible row, however long it is.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Monospace"));
    // The hint makes Qt look for a typewriter font where "Monospace" is not installed.
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnOK = NewNamed<QPushButton>("BitBtnOK", QStringLiteral("OK"), this);
    BitBtnOK->setDefault(true);
    BitBtnCancel = NewNamed<QPushButton>("BitBtnCancel", QStringLiteral("Abbrechen"), this);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int EditDefinitionFile(const QString& path, int left, int top)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(FileNotReadableText(path));
        return 2;
    }
    const QStringList lines = ExchangeLinesFromBytes(file.readAll());
    file.close();
    TF_EditExport editor;
    editor.setWindowTitle(QStringLiteral("Definitionen bearbeiten  [%1]").arg(path));
    // Both coordinates must be zero or more; with (-1, -1) the dialog keeps its default place.
    if (left >= 0 && top >= 0)
        WindowFrame::placeFrame(editor, QPoint(left, top));
    editor.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    if (editor.exec() != QDialog::Accepted)
        return 2;
    const QString text = editor.Memo1->toPlainText();
    QStringList edited = text.split(QLatin1Char('\n'));
    // Text ending in a line break splits into a last empty element. Saving ends each line with CR
    // LF, so "a\nb\n" without this step would gain a blank line. Only one such element is dropped;
    // further blank lines at the end stay.
    if (!edited.isEmpty() && edited.last().isEmpty())
        edited.removeLast();
    return SaveDefinitionFile(path, edited) ? 1 : 2;
}
