#pragma once

#include "platform/ui/controls/DbMemoBase.h"
#include "platform/ui/controls/RichTextEdit.h"

#include <QString>

class QTextEdit;

// A formatted text bound to one (formatted) memo field holding RTF: changing the text or its
// formatting puts the table into edit state; the text is written on leaving the control and
// before the table posts; Esc drops the changes. An empty text stores an empty field.
class DbRichEdit : public DbMemoBase<RichTextEdit>
{
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget* parent = nullptr);

    // Changes the document without the change counting as the user's (tab stops, fonts).
    template <typename F> void changeQuietly(F&& change)
    {
        const bool was = loading_;
        loading_ = true;
        change();
        loading_ = was;
    }

protected:
    // Ctrl+Tab inserts a tab.
    bool changesText(const QKeyEvent* event) const override;

private:
    void showField() override;
    void writeField() override;
    void documentChanged();

    QString shown_; // the field's value the document shows
    bool bound_ = false;
    bool dirty_ = false; // changed since shown or written
};

// Shows a formatted-memo value in a plain text view as DbRichEdit shows it: RTF through the
// codec, text stored before it held formatting as plain text.
void ShowStoredRichText(QTextEdit* view, const QString& stored);
