#include "platform/rtf/RtfCodec.h"

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/ui/controls/RichTextCodec.h"

void InstallRtfCodec()
{
    // A damaged text shows what could be read; the controls have nobody to tell.
    SetRichTextCodec(
        {[](const QByteArray& rtf, QTextDocument& doc) { return ReadRtf(rtf, doc); }, &WriteRtf});
}
