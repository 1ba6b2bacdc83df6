// Any bytes read as RTF, written back and read again: no crash, no hang, the same text.
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument doc;
    ReadRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), doc);
    QTextDocument again;
    ReadRtf(WriteRtf(doc), again);
    if (again.toRawText() != doc.toRawText())
        std::abort();
    return 0;
}
