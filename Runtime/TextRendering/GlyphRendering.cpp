// One glyph rasterised through FreeType for a dynamic font: the face that
// has it, synthetic bold and italic through the face transform, the mode's
// load flags, and 8-bit coverage for every pixel mode.
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

namespace TextRendering
{
    namespace
    {
        FT_Int32 LoadFlagsOfMode(int32_t mode)
        {
            switch (mode)
            {
                case 0:
                case 3:
                    return FT_LOAD_NO_HINTING;
                case 1:
                    return FT_LOAD_DEFAULT;
                case 2:
                    return FT_LOAD_TARGET_MONO;
                default:
                    ErrorString("Unknown font rendering mode.");
                    return FT_LOAD_NO_HINTING;
            }
        }

        // The bitmap as 8-bit coverage of 256 levels; null when it cannot
        // be converted.
        const FT_Bitmap* GrayBitmap(const FT_Bitmap& source)
        {
            if (source.pixel_mode == FT_PIXEL_MODE_GRAY && source.num_grays == 256)
                return &source;
            FT_Library library = GetFreeTypeLibrary();
            FT_Bitmap* converted = GetFreeTypeConversionBitmap();
            if (FT_Bitmap_Convert(library, &source, converted, 4) != 0)
                return nullptr;
            if (converted->num_grays != 256 && converted->num_grays > 1)
            {
                const float factor = (1.0f / float(converted->num_grays - 1)) * 255.0f;
                const size_t count = size_t(converted->rows) * size_t(std::abs(converted->pitch));
                for (size_t i = 0; i < count; ++i)
                    converted->buffer[i] = uint8_t(factor * float(converted->buffer[i]));
            }
            return converted;
        }
    }

    const uint8_t* FontImpl::RenderGlyph(uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& placement, float& advance, uint32_t code, int32_t size,
        float scale, int32_t style)
    {
        if (size == 0)
            size = m_Owner.m_FontSize;
        // FreeType takes the height in 26.6 fixed point.
        const float charHeight = float(size) * scale * 64.0f;
        if (!(scale > 0.0f) || !(charHeight >= 1.0f && charHeight < 2147483647.0f))
            return nullptr;
        FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, style, code);
        if (face == nullptr)
        {
            Font* builtin = GetBuiltinDefaultFont();
            if (builtin == nullptr)
                return nullptr;
            FontImpl& impl = builtin->GetImpl();
            face = FindFaceForCharacter(impl.m_FaceCache, impl.m_FontNames, impl.m_FallbackFonts, style, code);
            if (face == nullptr)
                return nullptr;
        }
        FT_Matrix transform;
        transform.xx = (style & 1) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 ? 0x14000 : 0x10000;
        transform.xy = (style & 2) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0 ? 0x4000 : 0;
        transform.yx = 0;
        transform.yy = 0x10000;
        FT_Set_Transform(face, &transform, nullptr);
        FT_Set_Char_Size(face, 0, FT_F26Dot6(charHeight), 72, 72);
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
        if (glyphIndex == 0)
            return nullptr;
        const FT_Int32 loadFlags = LoadFlagsOfMode(m_FontRenderingMode);
        if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
            return nullptr;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
            return nullptr;
        const FT_Bitmap* bitmap = GrayBitmap(slot->bitmap);
        if (bitmap == nullptr)
            return nullptr;
        const float inverse = 1.0f / scale;
        width = bitmap->width;
        height = bitmap->rows;
        pitch = bitmap->pitch;
        placement = Rectf(float(slot->bitmap_left) * inverse, float(slot->bitmap_top) * inverse, float(width) * inverse, -float(height) * inverse);
        advance = std::floor(float(slot->metrics.horiAdvance) / 64.0f * inverse + 0.5f);
        if (width * height == 0)
            return nullptr;
        return bitmap->buffer;
    }
}
