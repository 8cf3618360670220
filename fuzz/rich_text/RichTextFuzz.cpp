// Arbitrary UTF-16 text through the rich-text markup parser: every record
// lies inside the text, the records nest, and applying them to a format
// stack returns it to its bottom entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Runtime/TextRendering/RichText/RichText.h"
#include "fuzz/FuzzCoreStartup.h"

using namespace TextRendering;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint16_t> text(kMemTempAlloc);
    text.resize_uninitialized(size / 2);
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * 2);
    dynamic_array<FormatChange> changes(kMemTempAlloc);
    ParseRichText(text.data(), int32_t(text.size()), changes);
    dynamic_array<TextFormat> stack(kMemTempAlloc);
    stack.push_back(TextFormat());
    for (const FormatChange& change : changes)
    {
        if (change.start < 0 || change.length < 0 || size_t(change.start) + size_t(change.length) > text.size() || change.size < 0)
            abort();
        if ((change.flags & kFormatPop) != 0 && stack.size() < 2)
            abort();
        ApplyFormatChange(stack, change);
    }
    if (stack.size() != 1)
        abort();
    return 0;
}
