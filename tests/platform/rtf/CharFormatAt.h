#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

// The character format of the character at pos in the document's plain text.
inline QTextCharFormat CharFormatAt(const QTextDocument& doc, int pos)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}
