/*
 * Keeps one program-wide codec in a function-local static, created on first use; fetching it
 * requires both of its functions to be set.
 */
#include "platform/ui/RichTextCodec.h"

#include <stdexcept>

namespace
{

RichTextCodec& installed()
{
    static RichTextCodec codec;
    return codec;
}

} // namespace

void SetRichTextCodec(RichTextCodec codec)
{
    installed() = std::move(codec);
}

const RichTextCodec& GetRichTextCodec()
{
    const RichTextCodec& codec = installed();
    if (!codec.read || !codec.write)
        throw std::logic_error("Funktion nicht verfügbar: RichTextCodec");
    return codec;
}
