#pragma once

#include <QList>
#include <QTextOption>

// Character properties of an RTF group; indexes refer to the font and colour tables.
struct RtfCharState {
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 0; // 0: not given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int color = 0; // 0: automatic
    int highlight = 0; // 0: none
    int vertical = 0; // 1 superscript, -1 subscript

    bool operator==(const RtfCharState&) const = default;
};

// Paragraph properties; lengths in twips.
struct RtfParaState {
    int align = 0; // 0 left, 1 right, 2 centre, 3 justified
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    QList<QTextOption::Tab> tabs; // positions in document pixels
    QTextOption::TabType nextTabType = QTextOption::LeftTab;

    bool operator==(const RtfParaState&) const = default;
};

// Document pixels (96 per inch, as QTextDocument lays out on screen) per twip and back.
inline qreal TwipsToPixels(int twips)
{
    return twips / 15.0;
}

inline int PixelsToTwips(qreal pixels)
{
    return qRound(pixels * 15.0);
}
