// Writes the seeds of the font fuzz target: a fixed font with entries and
// kerning and a dynamic font with names and fallbacks, each in both byte
// orders, and the head of an installed font file (font-file input).
// Usage: <output folder>.
#include <cstdio>
#include <vector>
#include "Platform/Fonts/FontsTestSupport.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/TextRendering/Font.h"
#include "fuzz/font/FontFuzzStartup.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

using namespace TextRendering;

namespace
{
// Fails when the file can't be opened, the write is short or the close reports an error. The path
// is printed once the file was opened, so a printed path alone is no proof of success.
bool WriteFile(const core::string& path, const void* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(data, 1, size, file) == size;
    written = fclose(file) == 0 && written;
    printf("%s\n", path.c_str());
    return written;
}

// Takes the bytes and the type tree from the same font, so the tree describes exactly what the
// swap has to walk.
bool WriteSeed(const char* folder, const char* name, Font& font)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(font, bytes, 0);
    TypeTree tree;
    GenerateTypeTree(font, tree, 0);
    bool written = true;
    // The unswapped pass has to be first, because the second one swaps the shared buffer in place.
    for (bool bigEndian : { false, true })
    {
        if (bigEndian && !SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()))
            return false;
        written = WriteFile(Format("%s/font-%s%s", folder, name, bigEndian ? "-big-endian" : ""), bytes.data(), bytes.size()) && written;
    }
    return written;
}

// Reset gives the fields that main leaves alone their defaults before anything is serialized. The
// caller owns the font and ends it with DestroySingleObject.
Font* NewFont()
{
    Font* font = static_cast<Font*>(Object::Produce(&TypeRecords::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    return font;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Must run before NewFont, which produces an object of a class registered here.
    StartEngineWithFontsForFuzzing();
    Font* fixed = NewFont();
    fixed->m_FontSize = 16;
    FontImpl& entries = fixed->GetImpl();
    entries.m_AsciiStartOffset = 32;
    entries.m_ConvertCase = 1;
    // Two neighbouring indices and the largest 32-bit value, so the seed also holds an entry at
    // the extreme of the range.
    for (uint32_t index : { 33u, 34u, 0xFFFFFFFFu })
    {
        CharacterInfo info;
        info.index = index;
        info.uv = Rectf(0.25f, 0.5f, 0.125f, -0.125f);
        info.vert = Rectf(0, 0, 8, -16);
        info.advance = 9;
        entries.m_CharacterRects.push_back(info);
    }
    // One pair is enough to make the stored kerning map non-empty; the negative value draws A and
    // V together.
    entries.m_KerningValues[KerningPair{ 'A', 'V' }] = -1.0f;
    Font* dynamic = NewFont();
    dynamic->m_FontSize = 24;
    FontImpl& faces = dynamic->GetImpl();
    // This font is described by face names and carries no font data of its own, unlike the fixed
    // one with its character entries.
    faces.m_ConvertCase = kDynamicFontCase;
    faces.m_FontNames = { core::string("Liberation Sans"), core::string("Arial") };
    // A reference with id 0 gives the fallback array an element without needing another font.
    faces.m_FallbackFonts.push_back(PPtr<Font>(0));
    faces.m_FontRenderingMode = 2;
    bool written = WriteSeed(argv[1], "fixed", *fixed);
    written = WriteSeed(argv[1], "dynamic", *dynamic) && written;
    const std::vector<char> file = ReadFileBytes(kDejaVuSansFile);
    // An empty read fails here before anything is written. Otherwise at most 4096 bytes are kept:
    // a 1000-byte file is written whole, a larger one is cut off. The earlier result is tested
    // last, so a failed font seed doesn't skip this one.
    written = !file.empty() && WriteFile(Format("%s/font-file-head", argv[1]), file.data(), std::min<size_t>(file.size(), 4096)) && written;
    DestroySingleObject(fixed);
    DestroySingleObject(dynamic);
    return written ? 0 : 1;
}
