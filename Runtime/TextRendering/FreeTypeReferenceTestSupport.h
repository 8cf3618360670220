#pragma once
// Test support: FreeType's own rendering of one glyph of a font file, in a
// library of its own (not the engine's), for comparison with what the
// engine renders or stores. Monochrome bitmaps widen to 0 and 255.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>

struct ReferenceGlyph
{
    std::vector<uint8_t> rows;   // width bytes a row
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    long advance = 0;
};

// height in 26.6 units at 72 dots per inch; the transform's xx and xy.
inline ReferenceGlyph RenderReferenceGlyph(const std::string& file, uint32_t code, FT_F26Dot6 height, FT_Int32 loadFlags, FT_Render_Mode mode,
    FT_Fixed xx = 0x10000, FT_Fixed xy = 0)
{
    ReferenceGlyph glyph;
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_New_Face(library, file.c_str(), 0, &face));
    FT_Matrix matrix = { xx, xy, 0, 0x10000 };
    FT_Set_Transform(face, &matrix, nullptr);
    FT_Set_Char_Size(face, 0, height, 72, 72);
    EXPECT_EQ(0, FT_Load_Glyph(face, FT_Get_Char_Index(face, code), loadFlags));
    EXPECT_EQ(0, FT_Render_Glyph(face->glyph, mode));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.width = bitmap.width;
    glyph.height = bitmap.rows;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.advance = face->glyph->metrics.horiAdvance;
    for (uint32_t y = 0; y < bitmap.rows; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x)
            glyph.rows.push_back(bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1) * 255
                                                                         : bitmap.buffer[y * bitmap.pitch + x]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyph;
}
