/*
 * Asks for one line of text in a small modal dialog. ExecuteCaptionDialog() covers the whole use:
 * it creates the dialog, publishes it in the global pointer, fills it, shows it and copies the
 * text back only on OK.
 */
#include "printforms/editor/CaptionDialog.h"

#include "platform/ui/desktop/NewNamed.h"
#include "printforms/editor/LayoutDialogs.h"
#include "shell/dialogs/OkCancelRow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TCaptionDialog* CaptionDialog = nullptr;

TCaptionDialog::TCaptionDialog(QWidget* parent)
    : QDialog(parent)
{
    PrepareLayoutDialog(
        this, QStringLiteral("CaptionDialog"), QStringLiteral("Beschriftung"), QSize(327, 82));
    auto* layout = new QVBoxLayout(this);
    EditCaption = NewNamed<QLineEdit>("EditCaption", this);
    EditCaption->setMinimumWidth(325);
    layout->addWidget(EditCaption);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TCaptionDialog::ShowAt(int left, int top)
{
    // The focus goes to the input line and not to OK, so typing can start at once.
    return ExecLayoutDialogAt(this, left, top, EditCaption);
}

void TCaptionDialog::SetCaptionText(const QString& text)
{
    EditCaption->setText(text);
}

void TCaptionDialog::SetDialogTitle(const QString& text)
{
    setWindowTitle(text);
}

QString TCaptionDialog::GetCaptionText() const
{
    return EditCaption->text();
}

bool ExecuteCaptionDialog(QString& text, const QString& caption, int left, int top, int width)
{
    auto dialog = std::make_unique<TCaptionDialog>();
    CaptionDialog = dialog.get();
    // Declared after the dialog and thus destroyed before it: on either return the global pointer
    // is cleared before the dialog it points to is deleted.
    struct Clear {
        ~Clear() { CaptionDialog = nullptr; }
    } clear;
    // Only the width is the caller's; the height stays as prepared in the constructor.
    dialog->resize(width, dialog->height());
    dialog->SetCaptionText(text);
    dialog->SetDialogTitle(caption);
    if (!dialog->ShowAt(left, top))
        return false;
    text = dialog->GetCaptionText();
    return true;
}
