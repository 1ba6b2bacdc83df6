#pragma once

#include <QIcon>

// The pictures of the rich-text editors' tool bar, drawn so that they need no icon theme.
enum class RichTextTool {
    Close,
    Enlarge,
    Shrink,
    Load,
    Save,
    Print,
    Font,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Cut,
    Copy,
    Paste,
    Undo,
};

QIcon RichTextToolIcon(RichTextTool tool);
