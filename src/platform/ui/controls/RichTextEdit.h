#pragma once

#include <QTextEdit>

class QMimeData;

// A formatted-text control: copies and pastes RTF (so text blocks travel through the clipboard
// with their formatting), pastes other text as plain text, and inserts a tab with Ctrl+Tab when
// Tab moves the focus.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    // The document as RTF, and the document from RTF (or plain text).
    QByteArray rtf() const;
    void setRtf(const QByteArray& rtf);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
};
