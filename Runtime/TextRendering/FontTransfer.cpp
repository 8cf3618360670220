// The stored form of a font: one object of version 5, the FontImpl's fields
// inline after the font's own; the upgrades of older data happen in the
// safe read only.
#include <cmath>
#include <limits>
#include <type_traits>
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
    namespace
    {
        // SetVersion marks the data with this number, and the version tests in Transfer compare
        // against the number found in stored data.
        const int32_t kFontVersion = 5;
        // The widest grid an old grid font may have per side.
        const int32_t kMaxGridCells = 256;

        // Truncation toward zero that saturates (NaN gives 0).
        int32_t SaturatingTruncate(float value)
        {
            // NaN fails both comparisons below, and converting it to an integer is undefined in
            // C++, so it leaves here.
            if (std::isnan(value))
                return 0;
            // As a float this constant is 2147483648, one past the largest int32_t. The largest
            // float below it is 2147483520, which still converts.
            if (value >= 2147483647.0f)
                return std::numeric_limits<int32_t>::max();
            if (value <= -2147483648.0f)
                return std::numeric_limits<int32_t>::min();
            return int32_t(value);
        }
    }

    // The size is an integer in memory and a float in the stored form. A stored 12.9 becomes 12 on
    // reading; on writing m_FontSize is left untouched.
    template<class TransferFunction>
    void Font::TransferFontSize(TransferFunction& transfer)
    {
        float size = float(m_FontSize);
        transfer.Transfer(size, "m_FontSize", 1);
        if constexpr (TransferFunction::kIsReading)
            m_FontSize = SaturatingTruncate(size);
    }

    // A dynamic font's entries exist at run time only: written empty, read
    // into a scratch array that is dropped.
    template<class TransferFunction>
    void Font::TransferCharacterRects(TransferFunction& transfer)
    {
        // Within Transfer this test runs after m_ConvertCase has been transferred but before
        // m_FontData, so IsDynamic must not depend on fields that come later.
        if (!m_Impl->IsDynamic())
        {
            transfer.Transfer(m_Impl->m_CharacterRects, "m_CharacterRects");
            return;
        }
        // The field is transferred for dynamic fonts too, so both kinds of font have the same
        // sequence of fields.
        dynamic_array<CharacterInfo> scratch(kMemTempAlloc);
        transfer.Transfer(scratch, "m_CharacterRects");
    }

    // Builds the character entries of an old grid font, whose texture is divided into equal cells.
    // It reads m_AsciiStartOffset and appends to m_CharacterRects, so Transfer calls it after both
    // have been read.
    void Font::ReadGridFont(SafeReader& reader)
    {
        bool gridFont = false;
        reader.Transfer(gridFont, "m_GridFont");
        if (!gridFont)
            return;
        int32_t countX = 0;
        int32_t countY = 0;
        reader.Transfer(countX, "m_FontCountX");
        reader.Transfer(countY, "m_FontCountY");
        std::vector<SerializedMapPair<int32_t, float> > kerning;
        reader.Transfer(kerning, "m_PerCharacterKerning");
        // The check precedes the divisions by both counts and bounds the product to 65536 cells. A
        // refused grid leaves the pixel scale and the entries as they were read.
        if (countX < 1 || countX > kMaxGridCells || countY < 1 || countY > kMaxGridCells)
        {
            ReportCorruptFile(core::string(GetName()));
            return;
        }
        // Replaces the m_PixelScale that Transfer has already read; 16 columns give -16.
        m_Impl->m_PixelScale = -float(countX);
        const int32_t cells = countX * countY;
        for (int32_t i = 0; i < cells; ++i)
        {
            // Cells are numbered row by row: with 16 columns, cell 35 is column 3, row 2. Both
            // stay below 256, so they fit int16_t.
            const int16_t column = int16_t(i % countX);
            const int16_t row = int16_t(i / countX);
            CharacterInfo info;
            info.index = uint32_t(i);
            // Row 0 is at the top of the texture while v grows upward. In a 16 by 8 grid, cell 35
            // gets u 3/16 = 0.1875, v 1 - 2/8 - 1/8 = 0.625, and size 0.0625 by 0.125.
            info.uv = Rectf(float(column) / float(countX), 1.0f - float(row) / float(countY) - 1.0f / float(countY), 1.0f / float(countX),
                1.0f / float(countY));
            info.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
            info.advance = 1.0f;
            for (const SerializedMapPair<int32_t, float>& pair : kerning)
            {
                // Kerning is keyed by character code, the entry by cell: with a start offset of
                // 32, key 65 sets the advance of cell 33. If a key occurs twice, the later pair
                // wins.
                if (pair.first - m_Impl->m_AsciiStartOffset == i)
                    info.advance = pair.second;
            }
            m_Impl->m_CharacterRects.push_back(info);
        }
    }

    // One field list serves reading and writing, so its order is the stored order. The version
    // branches are compiled for SafeReader alone.
    template<class TransferFunction>
    void Font::Transfer(TransferFunction& transfer)
    {
        constexpr bool kSafeRead = std::is_same_v<TransferFunction, SafeReader>;
        NamedObject::Transfer(transfer);
        transfer.SetVersion(kFontVersion);
        FontImpl& impl = *m_Impl;
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        if constexpr (kSafeRead)
        {
            // Version 1 data holds the line spacing less one: a stored 0.25 becomes 1.25. This
            // comes before the descent is derived from m_LineSpacing below.
            if (transfer.IsOldVersion(1))
                m_LineSpacing += 1.0f;
        }
        TransferFontSize(transfer);
        transfer.Transfer(m_Texture, "m_Texture", 1);
        transfer.Align();
        transfer.Transfer(impl.m_AsciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(impl.m_Tracking, "m_Tracking");
        transfer.Transfer(impl.m_CharacterSpacing, "m_CharacterSpacing");
        transfer.Transfer(impl.m_CharacterPadding, "m_CharacterPadding");
        transfer.Transfer(impl.m_ConvertCase, "m_ConvertCase");
        TransferCharacterRects(transfer);
        transfer.Transfer(impl.m_KerningValues, "m_KerningValues", 1);
        transfer.Transfer(impl.m_PixelScale, "m_PixelScale", 1);
        transfer.Align();
        // Open faces read the old bytes in place: they close before the
        // array is replaced.
        if constexpr (TransferFunction::kIsReading)
            impl.m_FaceCache.Clear();
        transfer.Transfer(impl.m_FontData, "m_FontData", 1);
        transfer.Align();
        transfer.Transfer(impl.m_Ascent, "m_Ascent", 1);
        bool readDescent = true;
        // Data up to version 4 has no descent, so it is derived from values read above: ascent 12
        // and line spacing 15 give -3.
        if constexpr (kSafeRead)
            readDescent = !transfer.IsVersionSmallerOrEqual(4);
        if (readDescent)
            transfer.Transfer(impl.m_Descent, "m_Descent", 1);
        else
            impl.m_Descent = impl.m_Ascent - m_LineSpacing;
        transfer.Transfer(impl.m_DefaultStyle, "m_DefaultStyle", 1);
        transfer.Transfer(impl.m_FontNames, "m_FontNames", 1);
        transfer.Transfer(impl.m_FallbackFonts, "m_FallbackFonts", 1);
        transfer.Align();
        transfer.Transfer(impl.m_FontRenderingMode, "m_FontRenderingMode");
        if constexpr (kSafeRead)
        {
            if (transfer.IsVersionSmallerOrEqual(3))
                ReadGridFont(transfer);
        }
        transfer.Transfer(impl.m_UseLegacyBoundsCalculation, "m_UseLegacyBoundsCalculation", 1);
    }

    IMPLEMENT_OBJECT_SERIALIZE(Font)
}
