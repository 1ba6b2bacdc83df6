#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A one-line text: a label's caption or a data text's mask in the layout editor, and the
// program's general one-line input box.
class TCaptionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TCaptionDialog(QWidget* parent = nullptr);

    QLineEdit* EditCaption;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    bool ShowAt(int left, int top);
    void SetCaptionText(const QString& text);
    void SetDialogTitle(const QString& text);
    QString GetCaptionText() const;
};

// The dialog of the current use; set while one exists.
extern TCaptionDialog* CaptionDialog;

// Asks for one line of text at (left, top) in a dialog of the given width; true and the text
// (empty included) on OK, false and the text unchanged otherwise.
bool ExecuteCaptionDialog(QString& text, const QString& caption, int left, int top, int width);
