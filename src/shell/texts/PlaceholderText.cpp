/*
 * Holds a text as three parallel arrays of equal length: the text, an upper-cased copy for
 * searching, and a mark for each character that belongs to a value. Searches read the arrays, and
 * replace() changes all three together, after the document if there is one. Positions behind a
 * replacement shift with it, which the caller has to follow.
 */
#include "shell/texts/PlaceholderText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Letter by letter, so the copy keeps the text's positions (a full upper-casing may turn one
// character into two).
QString upperCopy(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

} // namespace

PlaceholderText::PlaceholderText(const QString& text)
    : text_(text)
    , upper_(upperCopy(text))
    , values_(text.size(), 0)
{
}

// The document must outlive this object, whose destructor closes the edit block opened here.
// toRawText() has one character per cursor position, paragraph separators included.
PlaceholderText::PlaceholderText(QTextDocument* document)
    : text_(document->toRawText())
    , upper_(upperCopy(text_))
    , values_(text_.size(), 0)
    , document_(document)
    , cursor_(new QTextCursor(document))
{
    cursor_->beginEditBlock();
}

PlaceholderText::~PlaceholderText()
{
    if (cursor_) {
        cursor_->endEditBlock();
        delete cursor_;
    }
}

int PlaceholderText::valueStart(int from, int to) const
{
    const int at = int(values_.indexOf(char(1), from));
    return at < 0 || at > to ? to : at;
}

int PlaceholderText::find(const QString& upperName, int from, int to) const
{
    const int length = int(upperName.size());
    for (int at = int(upper_.indexOf(upperName, from)); at >= 0 && at + length <= to;
         at = int(upper_.indexOf(upperName, at + 1))) {
        // A hit overlapping a value is passed over; a value that begins right behind the name does
        // not matter.
        if (valueStart(at, at + length) == at + length)
            return at;
    }
    return -1;
}

int PlaceholderText::lineEnd(int pos) const
{
    const int at = int(text_.indexOf(QChar::ParagraphSeparator, pos));
    const int newline = int(text_.indexOf(QLatin1Char('\n'), pos));
    int end = size();
    if (at >= 0)
        end = at;
    if (newline >= 0 && newline < end)
        end = newline;
    return end;
}

void PlaceholderText::replace(int pos, int len, const QString& value, bool markAsValue)
{
    QString written = value;
    if (cursor_) {
        // The document turns every line break into a paragraph of its own.
        written.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
        // Single breaks come after the pair, which would otherwise make two paragraphs.
        written.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
        written.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        // charFormat() describes the character before the cursor, hence pos + 1; it must be read
        // before the insertion removes that character.
        QTextCursor first(document_);
        first.setPosition(pos + 1);
        const QTextCharFormat format = first.charFormat();
        cursor_->setPosition(pos);
        cursor_->setPosition(pos + len, QTextCursor::KeepAnchor);
        cursor_->insertText(written, format);
    }
    text_.replace(pos, len, written);
    upper_.replace(pos, len, upperCopy(written));
    values_.replace(pos, len, QByteArray(written.size(), markAsValue ? 1 : 0));
}
