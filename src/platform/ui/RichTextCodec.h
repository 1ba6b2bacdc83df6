#pragma once

#include <QByteArray>

#include <functional>

class QTextDocument;

// The conversion between stored formatted text (RTF) and a document. The RTF layer sits above
// this library, so the program installs it at start-up; an uninstalled codec throws.
struct RichTextCodec {
    std::function<bool(const QByteArray& stored, QTextDocument& doc)> read;
    std::function<QByteArray(const QTextDocument& doc)> write;
};

void SetRichTextCodec(RichTextCodec codec);
// Throws std::logic_error "Funktion nicht verfügbar: RichTextCodec" when none is installed.
const RichTextCodec& GetRichTextCodec();

// The MIME type of formatted text on the clipboard.
inline constexpr char kRichTextMime[] = "text/rtf";
