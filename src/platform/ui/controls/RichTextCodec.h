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

// Stored text as RTF bytes: characters of the first 256 stand for their code page byte (RTF is
// 8-bit text); any other character as RTF's own \uN escape.
QByteArray StoredRtfBytes(const QString& stored);
// Throws std::logic_error "Funktion nicht verfügbar: RichTextCodec" when none is installed.
const RichTextCodec& GetRichTextCodec();

// The MIME type of formatted text on the clipboard.
inline constexpr char kRichTextMime[] = "text/rtf";
