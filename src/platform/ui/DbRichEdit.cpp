#include "platform/ui/DbRichEdit.h"

#include "platform/db/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbAction.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/RichTextCodec.h"
#include "platform/ui/TextKeys.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace
{

// Stored text as RTF bytes: characters of the first 256 stand for their code page byte (RTF is
// 8-bit text); any other character as RTF's own \uN escape.
QByteArray storedBytes(const QString& stored)
{
    QByteArray bytes;
    bytes.reserve(stored.size());
    for (const QChar c : stored) {
        if (c.unicode() < 0x100)
            bytes += char(c.unicode());
        else
            bytes += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return bytes;
}

} // namespace

DbRichEdit::DbRichEdit(QWidget* parent)
    : RichTextEdit(parent)
    , link_(new FieldLink(this))
{
    setTabChangesFocus(true);
    link_->onDataChange = [this] { showField(); };
    link_->onStateChange = [this] { updateReadOnly(); };
    link_->onUpdateData = [this] { writeField(); };
    connect(document(), &QTextDocument::contentsChanged, this, &DbRichEdit::documentChanged);
    updateReadOnly();
}

DataSource* DbRichEdit::dataSource() const
{
    return link_->dataSource();
}

void DbRichEdit::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

QString DbRichEdit::dataField() const
{
    return link_->fieldName();
}

void DbRichEdit::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

Field* DbRichEdit::field() const
{
    return link_->field();
}

void DbRichEdit::setDataReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateReadOnly();
}

void DbRichEdit::updateReadOnly()
{
    setReadOnly(readOnly_ || !link_->canModify());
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
            setRtf(storedBytes(value));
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
    } catch (...) {
        shown_ = previous;
        dirty_ = true;
        throw;
    }
    shown_ = f->asString();
}

bool DbRichEdit::enterEditState()
{
    return link_->isEditing() || link_->edit();
}

void DbRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsAltCommandKey(event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && link_->isModified()) {
        link_->reset();
        event->accept();
        return;
    }
    if (!isReadOnly()
        && (KeyChangesText(event)
            || (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier))
        && !enterEditState()) {
        event->accept();
        return;
    }
    RichTextEdit::keyPressEvent(event);
}

void DbRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!enterEditState())
        return;
    RichTextEdit::insertFromMimeData(source);
}

bool DbRichEdit::updateRecord()
{
    if (!link_->isModified())
        return true;
    return RunDbAction([this] {
        writeField();
        link_->reset();
    });
}

void DbRichEdit::focusOutEvent(QFocusEvent* event)
{
    RichTextEdit::focusOutEvent(event);
    updateRecord();
}

void ShowStoredRichText(QTextEdit* view, const QString& stored)
{
    if (stored.trimmed().startsWith(QLatin1String("{\\rtf")))
        GetRichTextCodec().read(storedBytes(stored), *view->document());
    else
        view->setPlainText(stored);
    view->document()->setModified(false);
}
