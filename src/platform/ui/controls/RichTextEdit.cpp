/*
 * Loads, saves, copies and pastes formatted text as RTF through the installed codec, so these
 * calls throw when there is none. Paste takes RTF first and falls back to plain text, which needs
 * no codec.
 */
#include "platform/ui/controls/RichTextEdit.h"

#include "platform/ui/controls/RichTextCodec.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace
{

const QString kRtfMime = QString::fromLatin1(kRichTextMime);
// Other programs announce RTF under these names.
const QString kOtherRtfMimes[] = {QStringLiteral("application/rtf"), QStringLiteral("text/richtext")};

QByteArray rtfOf(const QMimeData* source)
{
    // The editor's own type wins over the other names; an empty result means no RTF.
    if (source->hasFormat(kRtfMime))
        return source->data(kRtfMime);
    for (const QString& mime : kOtherRtfMimes) {
        if (source->hasFormat(mime))
            return source->data(mime);
    }
    return {};
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QByteArray RichTextEdit::rtf() const
{
    return GetRichTextCodec().write(*document());
}

void RichTextEdit::setRtf(const QByteArray& rtf)
{
    GetRichTextCodec().read(rtf, *document());
    // Reading the text in changes the document, which must not count as an edit.
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !rtfOf(source).isEmpty() || source->hasText();
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    const QByteArray rtf = rtfOf(source);
    if (!rtf.isEmpty()) {
        // Read into a scratch document first, so the codec does not touch the edited text; only
        // the resulting fragment goes in at the cursor.
        QTextDocument block;
        block.setDefaultFont(document()->defaultFont());
        GetRichTextCodec().read(rtf, block);
        textCursor().insertFragment(QTextDocumentFragment(&block));
    } else if (source->hasText()) {
        // Pictures, tables and web formatting are not kept by the stored texts.
        textCursor().insertText(source->text());
    }
    ensureCursorVisible();
}

QMimeData* RichTextEdit::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    const QTextCursor cursor = textCursor();
    // The codec writes whole documents, so the selection is copied into one of its own.
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(cursor.selection());
    mime->setData(kRtfMime, GetRichTextCodec().write(selection));
    // Plain text goes along for targets that take no RTF.
    mime->setText(cursor.selection().toPlainText());
    return mime;
}

void RichTextEdit::keyPressEvent(QKeyEvent* event)
{
    // With tabChangesFocus a plain Tab leaves the control, so Ctrl+Tab types the tab; in the other
    // cases the base class handles the key.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && tabChangesFocus()
        && !isReadOnly()) {
        textCursor().insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
