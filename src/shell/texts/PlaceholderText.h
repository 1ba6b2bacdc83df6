#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// The text the placeholders are filled in: a plain text or a document. Positions are those of
// the document's cursor. Characters written by replace() can be marked as values: searches skip
// them, so a value is never scanned again.
class PlaceholderText
{
public:
    explicit PlaceholderText(const QString& text);
    // Changes go into the document as one edit step; a value takes the formatting of the first
    // character it replaces.
    explicit PlaceholderText(QTextDocument* document);
    ~PlaceholderText();
    PlaceholderText(const PlaceholderText&) = delete;
    PlaceholderText& operator=(const PlaceholderText&) = delete;

    const QString& text() const { return text_; }
    int size() const { return int(text_.size()); }
    QChar at(int pos) const { return text_.at(pos); }
    bool isValue(int pos) const { return values_.at(pos) != 0; }
    // First position in [from, to) where no value character begins: to when none.
    int valueStart(int from, int to) const;

    // First place in [from, to) where the name stands in any letter case outside the values;
    // -1 when none.
    int find(const QString& upperName, int from, int to) const;
    // The end of the line holding pos (a paragraph separator or the end of the text).
    int lineEnd(int pos) const;

    // Replaces len characters at pos by the value.
    void replace(int pos, int len, const QString& value, bool markAsValue);

private:
    QString text_;
    QString upper_; // same length: letters upper-cased one by one
    QByteArray values_; // 1 for each character written as a value
    QTextDocument* document_ = nullptr;
    class QTextCursor* cursor_ = nullptr;
};
