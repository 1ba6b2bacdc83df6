/*
 * Turns characters, each with its formatting state, into formatted text at one cursor of a
 * QTextDocument. Text gathers in pending_ while the state stays equal; a change of state or the
 * end of a paragraph flushes it through charFormat(). Formats are resolved at that moment, so font
 * and colour entries have to be set before the run that refers to them is flushed. finish() comes
 * last, or the final run and the format of its paragraph never reach the document.
 */
#include "platform/rtf/RtfDocumentBuilder.h"

#include <QTextBlockFormat>
#include <QTextDocument>

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& doc)
    : cursor_(&doc)
{
}

void RtfDocumentBuilder::setFont(int index, const QString& family)
{
    fonts_.insert(index, family);
    // The cached format may have been resolved without this entry.
    cached_ = false;
}

void RtfDocumentBuilder::addColor(const QColor& color)
{
    colors_.append(color);
    cached_ = false;
}

void RtfDocumentBuilder::setDefaultFont(int index)
{
    defaultFont_ = index;
    cached_ = false;
}

void RtfDocumentBuilder::appendChar(QChar c, const RtfCharState& state)
{
    if (state.hidden)
        return;
    // A surrogate half only stays when its partner follows; a lone one would break the document.
    if (c.isHighSurrogate()) {
        if (highSurrogate_)
            appendChar(QChar::ReplacementCharacter, state);
        highSurrogate_ = c.unicode();
        return;
    }
    if (!pending_.isEmpty() && !(state == pendingState_))
        flush();
    pendingState_ = state;
    if (c.isLowSurrogate()) {
        if (!highSurrogate_) {
            pending_ += QChar::ReplacementCharacter;
            return;
        }
        // U+1F600 arrives as 0xD83D and 0xDE00: the first waits in highSurrogate_, and both enter
        // pending_ together here, so a flush cannot part them.
        pending_ += QChar(highSurrogate_);
        highSurrogate_ = 0;
        pending_ += c;
        return;
    }
    if (highSurrogate_) {
        highSurrogate_ = 0;
        pending_ += QChar::ReplacementCharacter;
    }
    pending_ += c;
}

void RtfDocumentBuilder::appendText(QStringView text, const RtfCharState& state)
{
    if (state.hidden || text.isEmpty())
        return;
    if (highSurrogate_) {
        // Cleared before the call, or appendChar() would add a second replacement for the same
        // half.
        highSurrogate_ = 0;
        appendChar(QChar::ReplacementCharacter, state);
    }
    if (!pending_.isEmpty() && !(state == pendingState_))
        flush();
    pendingState_ = state;
    pending_ += text;
}

// Inserts the waiting run in the state it was collected under, not in the caller's newer one.
// Without waiting text it does nothing and blockHasText_ stays as it is.
void RtfDocumentBuilder::flush()
{
    if (highSurrogate_) {
        highSurrogate_ = 0;
        pending_ += QChar::ReplacementCharacter;
    }
    if (pending_.isEmpty())
        return;
    cursor_.insertText(pending_, charFormat(pendingState_));
    pending_.clear();
    blockHasText_ = true;
}

void RtfDocumentBuilder::closeBlock(const RtfParaState& para, const RtfCharState& state)
{
    // Comes first because it settles blockHasText_, which the test below reads.
    flush();
    // An empty line keeps the size of its paragraph mark.
    if (!blockHasText_)
        cursor_.setBlockCharFormat(charFormat(state));
    cursor_.setBlockFormat(blockFormat(para));
}

void RtfDocumentBuilder::endParagraph(const RtfParaState& para, const RtfCharState& state)
{
    closeBlock(para, state);
    // The new block starts with a copy of this one's format; closeBlock() later replaces that copy
    // whole.
    cursor_.insertBlock();
    blockHasText_ = false;
}

void RtfDocumentBuilder::endNonEmptyParagraph(const RtfParaState& para, const RtfCharState& state)
{
    // Text still waiting counts too, as blockHasText_ only knows of flushed runs.
    if (blockHasText_ || !pending_.isEmpty() || highSurrogate_)
        endParagraph(para, state);
}

void RtfDocumentBuilder::finish(const RtfParaState& para, const RtfCharState& state)
{
    // Opens no further block, so the one closed here stays the last of the document.
    closeBlock(para, state);
}

QTextCharFormat RtfDocumentBuilder::charFormat(const RtfCharState& state)
{
    if (cached_ && state == cachedState_)
        return cachedFormat_;
    QTextCharFormat format;
    // An index missing from the table leaves the family unset, and the document's own font shows.
    const auto font = fonts_.constFind(state.font >= 0 ? state.font : defaultFont_);
    if (font != fonts_.constEnd() && !font->isEmpty())
        format.setFontFamilies(QStringList{*font});
    if (state.halfPoints > 0)
        format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.underline)
        format.setFontUnderline(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    // Index 0, an index past the table and an invalid entry all leave the colour unset instead of
    // forcing one.
    if (state.color > 0 && state.color < colors_.size() && colors_[state.color].isValid())
        format.setForeground(colors_[state.color]);
    if (state.highlight > 0 && state.highlight < colors_.size() && colors_[state.highlight].isValid())
        format.setBackground(colors_[state.highlight]);
    if (state.vertical > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    cached_ = true;
    cachedState_ = state;
    cachedFormat_ = format;
    return format;
}

QTextBlockFormat RtfDocumentBuilder::blockFormat(const RtfParaState& para) const
{
    QTextBlockFormat format;
    switch (para.align) {
    case 1:
        format.setAlignment(Qt::AlignRight);
        break;
    case 2:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        format.setAlignment(Qt::AlignJustify);
        break;
    default:
        break;
    }
    // Zero lengths set no property at all; 720 twips give a margin of 48 pixels.
    if (para.leftIndent)
        format.setLeftMargin(TwipsToPixels(para.leftIndent));
    if (para.rightIndent)
        format.setRightMargin(TwipsToPixels(para.rightIndent));
    if (para.firstIndent)
        format.setTextIndent(TwipsToPixels(para.firstIndent));
    if (para.spaceBefore)
        format.setTopMargin(TwipsToPixels(para.spaceBefore));
    if (para.spaceAfter)
        format.setBottomMargin(TwipsToPixels(para.spaceAfter));
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    return format;
}
