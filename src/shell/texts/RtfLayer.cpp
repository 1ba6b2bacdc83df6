#include "shell/texts/RtfLayer.h"

#include <QTextDocument>

RtfLayerHooks& RtfLayer()
{
    static RtfLayerHooks hooks;
    return hooks;
}

void LoadRichTextField(const QString& stored, QTextDocument& document)
{
    // RTF is 7-bit text with escapes; anything else in it is taken as Latin-1.
    if (RtfLayer().ReadRtf.isSet() && stored.trimmed().startsWith(QLatin1String("{\\rtf"))
        && RtfLayer().ReadRtf(stored.toLatin1(), document, nullptr))
        return;
    document.setPlainText(stored);
}
