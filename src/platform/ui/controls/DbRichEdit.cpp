#include "platform/ui/controls/DbRichEdit.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/FieldLink.h"
#include "platform/ui/controls/RichTextCodec.h"
#include "platform/ui/keys/TextKeys.h"

#include <QKeyEvent>
#include <QTextDocument>

DbRichEdit::DbRichEdit(QWidget* parent)
    : DbMemoBase(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &DbRichEdit::documentChanged);
    updateReadOnly();
}

void DbRichEdit::showField()
{
    const Field* f = link_->field();
    const QString value = f ? f->asString() : QString();
    // The text just written (or shown) comes back after a post: keep the cursor where it is.
    if (value == shown_ && !dirty_ && bound_ == (f != nullptr)) {
        updateReadOnly();
        return;
    }
    changeQuietly([&] {
        // A memo written before it held formatting is plain text.
        if (value.trimmed().startsWith(QLatin1String("{\\rtf")))
            setRtf(StoredRtfBytes(value));
        else
            setPlainText(value);
        document()->setModified(false);
    });
    shown_ = value;
    bound_ = f != nullptr;
    dirty_ = false;
    updateReadOnly();
}

void DbRichEdit::documentChanged()
{
    if (loading_)
        return;
    dirty_ = true;
    link_->setModified();
}

void DbRichEdit::writeField()
{
    Field* f = link_->field();
    if (!f)
        return;
    // An empty text leaves no RTF frame behind.
    const QString value = document()->isEmpty() ? QString() : QString::fromLatin1(rtf());
    // The write comes back at once as a change of the field: it must find the text as shown.
    const QString previous = shown_;
    shown_ = value;
    dirty_ = false;
    try {
        f->setAsString(value);
        f->dataSet()->noteEntered(f);
    } catch (...) {
        shown_ = previous;
        dirty_ = true;
        throw;
    }
    shown_ = f->asString();
}

bool DbRichEdit::changesText(const QKeyEvent* event) const
{
    return KeyChangesText(event)
        || (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier);
}

void ShowStoredRichText(QTextEdit* view, const QString& stored)
{
    if (stored.trimmed().startsWith(QLatin1String("{\\rtf")))
        GetRichTextCodec().read(StoredRtfBytes(stored), *view->document());
    else
        view->setPlainText(stored);
    view->document()->setModified(false);
}
