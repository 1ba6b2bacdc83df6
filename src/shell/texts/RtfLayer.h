#pragma once

#include "core/base/Hook.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// The RTF reader and writer of the shell's windows and the placeholder expansion. src/app sets
// them to the program's RTF layer at start-up.
struct RtfLayerHooks {
    // False (and a German text in error) when the bytes cannot be read; bytes that are no RTF
    // come in as plain text.
    VERIMO_HOOK(bool(const QByteArray& rtf, QTextDocument& document, QString* error), ReadRtf);
    VERIMO_HOOK(QByteArray(const QTextDocument& document), WriteRtf);
};
RtfLayerHooks& RtfLayer();

// The document of a formatted memo's text: RTF through the reader; older plain text, or any text
// while no reader is set, as it is.
void LoadRichTextField(const QString& stored, QTextDocument& document);
