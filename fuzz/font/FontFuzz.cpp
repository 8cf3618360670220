// Arbitrary bytes as the font file of a dynamic font (its faces opened from
// memory, a few glyphs rendered in every rendering mode and style) and as a
// stored Font read by the streamed, byte-swapped and safe readers over the
// font's own type tree, then woken.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/TextRendering/Font.h"
#include "fuzz/FuzzObjectReads.h"
#include "fuzz/font/FontFuzzStartup.h"

using namespace TextRendering;

namespace
{
    TypeTree* s_FontTree = nullptr;

    uint32_t RenderSomeGlyphs(Font& font)
    {
        uint32_t sum = 0;
        for (int32_t mode = 0; mode < 4; ++mode)
        {
            font.GetImpl().m_FontRenderingMode = mode;
            for (uint32_t code : { uint32_t('A'), uint32_t('g'), uint32_t(' '), uint32_t(0xE9), uint32_t(0x2603) })
            {
                uint32_t width = 0;
                uint32_t height = 0;
                int32_t pitch = 0;
                Rectf placement;
                float advance = 0.0f;
                const uint8_t* rows = font.GetImpl().RenderGlyph(width, height, pitch, placement, advance, code, 16, 1.0f, int32_t(code) & 3);
                for (uint32_t y = 0; rows != nullptr && y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x)
                        sum += rows[y * pitch + x];
            }
        }
        return sum;
    }

    uint32_t WakeAndWalk(Font& font)
    {
        font.AwakeAfterLoad(kDefaultAwakeFromLoad);
        uint32_t sum = 0;
        for (uint32_t code = 0; code < 300; code += 7)
        {
            // Advances can be negative or huge in a damaged font: only the
            // walk matters here, so the sum keeps what fits.
            const float advance = font.GetImpl().GetCharacterAdvance(code, 0, 0);
            sum += std::isfinite(advance) && std::fabs(advance) < 1e9f ? uint32_t(int64_t(advance)) : 0u;
        }
        return sum;
    }

    template<class Read>
    void ReadFont(Read read)
    {
        ReadIntoNewObject<Font>(TypeRecords::Font, read, &WakeAndWalk);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithFontsForFuzzing();
    s_FontTree = NewTypeTreeOf(TypeRecords::Font);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes = CopyFuzzInput(input, size);

    ReadIntoNewObject<Font>(TypeRecords::Font, [&](Font& font) {
        FontImpl& impl = font.GetImpl();
        impl.m_ConvertCase = kDynamicFontCase;
        font.m_FontSize = 16;
        impl.m_FontData.resize_uninitialized(size);
        if (size != 0)
            std::memcpy(impl.m_FontData.data(), input, size);
        impl.m_FontNames.push_back(core::string("Fuzzed"));
        font.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }, &RenderSomeGlyphs);

    ReadFont([&](Font& font) { ReadObjectStreamed<StreamedReader>(font, bytes, 0); });
    ReadFont([&](Font& font) { ReadObjectStreamed<SwappedStreamedReader>(font, bytes, kTransferSwapEndianess); });
    ReadFont([&](Font& font) { ReadObjectSafe(font, *s_FontTree, bytes, 0); });
    return 0;
}
