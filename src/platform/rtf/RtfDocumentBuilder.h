#pragma once

#include "platform/rtf/RtfFormatState.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

// Appends text runs and paragraphs read from RTF to a document. Runs of one format are
// collected and inserted at once; a paragraph takes the properties in force at its end.
class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument& doc);

    void setFont(int index, const QString& family);
    qsizetype fontCount() const { return fonts_.size(); }
    // Colour table entries in order; an invalid colour is "automatic".
    void addColor(const QColor& color);
    qsizetype colorCount() const { return colors_.size(); }
    void setDefaultFont(int index);

    void appendText(QStringView text, const RtfCharState& state);
    void appendChar(QChar c, const RtfCharState& state);
    void endParagraph(const RtfParaState& para, const RtfCharState& state);
    // Ends a paragraph only when it holds text (the end of a table row after its last cell).
    void endNonEmptyParagraph(const RtfParaState& para, const RtfCharState& state);
    void finish(const RtfParaState& para, const RtfCharState& state);

private:
    void flush();
    void closeBlock(const RtfParaState& para, const RtfCharState& state);
    QTextCharFormat charFormat(const RtfCharState& state);
    QTextBlockFormat blockFormat(const RtfParaState& para) const;

    QHash<int, QString> fonts_;
    QList<QColor> colors_;
    int defaultFont_ = -1;
    QTextCursor cursor_;
    QString pending_;
    RtfCharState pendingState_;
    bool blockHasText_ = false;
    bool cached_ = false;
    RtfCharState cachedState_;
    QTextCharFormat cachedFormat_;
    char16_t highSurrogate_ = 0;
};
