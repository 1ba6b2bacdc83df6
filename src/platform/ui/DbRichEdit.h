#pragma once

#include "platform/ui/RichTextEdit.h"

#include <QString>

class DataSource;
class Field;
class FieldLink;
class QTextEdit;

// A formatted text bound to one (formatted) memo field holding RTF: changing the text or its
// formatting puts the table into edit state; the text is written on leaving the control and
// before the table posts; Esc drops the changes. An empty text stores an empty field.
class DbRichEdit : public RichTextEdit
{
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);
    Field* field() const;

    bool isDataReadOnly() const { return readOnly_; }
    void setDataReadOnly(bool readOnly);

    // Puts the table into edit state (as typing does); true when editing afterwards.
    bool enterEditState();
    // Writes the text into the field now; false (error shown) when refused.
    bool updateRecord();
    // Changes the document without the change counting as the user's (tab stops, fonts).
    template <typename F> void changeQuietly(F&& change)
    {
        const bool was = loading_;
        loading_ = true;
        change();
        loading_ = was;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    void updateReadOnly();
    void documentChanged();
    void writeField();

    FieldLink* link_;
    bool readOnly_ = false;
    bool loading_ = false;
    QString shown_; // the field's value the document shows
    bool bound_ = false;
    bool dirty_ = false; // changed since shown or written
};

// Shows a formatted-memo value in a plain text view as DbRichEdit shows it: RTF through the
// codec, text stored before it held formatting as plain text.
void ShowStoredRichText(QTextEdit* view, const QString& stored);
