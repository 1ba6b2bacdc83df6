#include "platform/rtf/DocumentLines.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace
{

// A piece of the old line replaced by a piece of the new one.
struct Hunk {
    qsizetype oldStart, oldLength, newStart, newLength;
};

// Lines longer than this are compared by their common start and end only.
constexpr qsizetype kMaxCells = 250000;
// Unchanged runs shorter than this between two changes belong to the change.
constexpr qsizetype kMinKept = 3;

// The changes that turn a into b: the characters both keep in order (longest common
// subsequence) stay, with their formatting.
QList<Hunk> changes(const QString& a, const QString& b)
{
    qsizetype prefix = 0;
    const qsizetype common = qMin(a.size(), b.size());
    while (prefix < common && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const qsizetype n = a.size() - prefix - suffix;
    const qsizetype m = b.size() - prefix - suffix;
    if (n == 0 && m == 0)
        return {};
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMaxCells)
        return {{prefix, n, prefix, m}};

    // lcs[i][j]: common length of a[i..] and b[j..] (middle parts).
    std::vector<quint16> lcs(size_t((n + 1) * (m + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> quint16& { return lcs[size_t(i * (m + 1) + j)]; };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = a[prefix + i] == b[prefix + j] ? quint16(at(i + 1, j + 1) + 1)
                                                      : qMax(at(i + 1, j), at(i, j + 1));
    }
    QList<Hunk> hunks;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[prefix + i] == b[prefix + j]) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype si = i, sj = j;
        while ((i < n || j < m) && !(i < n && j < m && a[prefix + i] == b[prefix + j])) {
            if (j >= m || (i < n && at(i + 1, j) >= at(i, j + 1)))
                ++i;
            else
                ++j;
        }
        Hunk h{prefix + si, i - si, prefix + sj, j - sj};
        // A short kept run between two changes joins them: a filled value stays in one piece.
        if (!hunks.isEmpty()) {
            Hunk& last = hunks.last();
            const qsizetype gap = h.oldStart - (last.oldStart + last.oldLength);
            if (gap < kMinKept) {
                last.oldLength = h.oldStart + h.oldLength - last.oldStart;
                last.newLength = h.newStart + h.newLength - last.newStart;
                continue;
            }
        }
        hunks << h;
    }
    return hunks;
}

void replaceLine(QTextDocument& doc, int start, const QString& before, const QString& after)
{
    const QList<Hunk> hunks = changes(before, after);
    // From the end, so the earlier positions stay valid.
    for (auto it = hunks.crbegin(); it != hunks.crend(); ++it) {
        QTextCursor cursor(&doc);
        cursor.setPosition(start + int(it->oldStart));
        const QString inserted = after.mid(it->newStart, it->newLength);
        if (it->oldLength > 0) {
            // The new text takes the format of the first replaced character.
            QTextCursor first(&doc);
            first.setPosition(start + int(it->oldStart) + 1);
            const QTextCharFormat format = first.charFormat();
            cursor.setPosition(start + int(it->oldStart + it->oldLength), QTextCursor::KeepAnchor);
            cursor.insertText(inserted, format);
        } else {
            cursor.insertText(inserted);
        }
    }
}

} // namespace

void FillDocumentLines(QTextDocument& doc, const std::function<QString(const QString& line)>& fill)
{
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        int lineStart = block.position();
        qsizetype from = 0;
        for (;;) {
            const QString current = block.text();
            const qsizetype end = current.indexOf(QChar::LineSeparator, from);
            const QString line = current.mid(from, end < 0 ? -1 : end - from);
            QString filled = fill(line);
            // A filled line stays one line: it is never filled a second time.
            for (QChar& ch : filled) {
                if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator)
                    ch = QChar::LineSeparator;
            }
            replaceLine(doc, lineStart, line, filled);
            if (end < 0)
                break;
            from += filled.size() + 1;
            lineStart += int(filled.size()) + 1;
        }
    }
    edit.endEditBlock();
}
