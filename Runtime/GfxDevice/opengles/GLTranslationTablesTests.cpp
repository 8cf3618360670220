/*
 * Builds the translation tables from hand-set GraphicsCaps and compares their lookups with literal
 * rows and GL enums. The tests create no GL context, because Build takes only the caps and a
 * context level. Member lookups are valid only after Build, while the static ones are asked
 * through the class without an instance. Several tests call Build again on the same object, so a
 * later Build has to replace what an earlier one wrote.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

namespace
{
// One Build input set (level to swizzleMode), then the row to read and the formats expected there.
// The cases fill it by position, so swapping two fields of the same type, such as storage and
// srgb, would still compile but test something else.
struct RowCase
{
    const char* label;
    int32_t level;
    bool storage;
    bool srgb;
    uint32_t swizzleMode;
    // Goes unchecked into GetFormat's array read, so it must stay within 0 to 83.
    int32_t row;
    uint32_t internalFormat;
    uint32_t externalFormat;
};

TEST(GLTranslationTables, RowsFollowLevelAndCaps)
{
    // Neighbouring cases mostly change a single input to isolate its effect. For row 4 at level 1,
    // dropping sRGB changes only the external format, from GL_SRGB_ALPHA_EXT to GL_RGBA, while
    // turning storage on changes the internal format to the sized GL_SRGB8_ALPHA8. Compressed rows
    // expect an external format of 0.
    const RowCase cases[] = {
        { "E2U sRGB row 4", 1, false, true, 2, 4, GL_SRGB_ALPHA_EXT, GL_SRGB_ALPHA_EXT },
        { "E2U row 4 without sRGB", 1, false, false, 2, 4, GL_SRGB_ALPHA_EXT, GL_RGBA },
        { "E2 with storage row 4", 1, true, true, 2, 4, GL_SRGB8_ALPHA8, GL_RGBA },
        { "ES3 row 2", 2, true, true, 2, 2, GL_SRGB8, GL_RGB },
        { "BGRA row 7 with storage", 1, true, false, 1, 7, GL_BGRA8_EXT, GL_BGRA_EXT },
        { "BGRA row 7 without storage", 1, false, false, 1, 7, GL_BGRA_EXT, GL_BGRA_EXT },
        { "BGRA row 7 on the desktop", 6, true, false, 1, 7, GL_RGBA8, GL_BGRA_EXT },
        { "row 7 without BGRA", 2, true, false, 2, 7, GL_RGBA8, GL_RGBA },
        { "R8A row 13", 2, true, false, 2, 13, GL_R8, GL_RED },
        { "alpha row 13", 1, false, false, 0, 13, GL_ALPHA, GL_ALPHA },
        { "E2 ETC row 61", 1, false, false, 0, 61, GL_ETC1_RGB8_OES, 0 },
        { "ES3 ETC row 61", 2, true, false, 2, 61, GL_COMPRESSED_SRGB8_ETC2, 0 },
        { "E2 half type", 1, false, false, 0, 21, GL_R16F, GL_RED },
    };
    for (const RowCase& c : cases)
    {
        // The expectations do not stop the loop, so the label is what tells a failing case from
        // the others.
        SCOPED_TRACE(c.label);
        // Fresh caps and tables for each case keep one case's settings from reaching the next.
        GraphicsCaps caps;
        caps.gles.hasTextureStorage = c.storage;
        caps.hasSrgb = c.srgb;
        caps.gles.textureSwizzleMode = c.swizzleMode;
        GLTranslationTables tables;
        tables.Build(caps, c.level);
        const TextureFormatGL& format = tables.GetFormat(c.row);
        EXPECT_EQ(c.internalFormat, format.internalFormat);
        EXPECT_EQ(c.externalFormat, format.externalFormat);
        // For the other rows the immutable-storage flag must match the storage cap both ways: set
        // when it is on, clear when it is off.
        if (c.row != 13)
        {
            EXPECT_EQ(c.storage, (format.flags & TextureFormatGL::kImmutableStorage) != 0);
        }
        // Rows 4 and 10 must share an internal format under every combination above, including
        // those where row 4 switches between a sized and an unsized one.
        EXPECT_EQ(tables.GetFormat(4).internalFormat, tables.GetFormat(10).internalFormat);
    }
    GraphicsCaps caps;
    GLTranslationTables tables;
    tables.Build(caps, 1);
    // The OES half-float enum has a different value from the core one, so level 1 and level 2 need
    // different types in the same row.
    EXPECT_EQ(static_cast<uint32_t>(GL_HALF_FLOAT_OES), tables.GetFormat(21).type);
    tables.Build(caps, 2);
    EXPECT_EQ(static_cast<uint32_t>(GL_HALF_FLOAT), tables.GetFormat(21).type);
}

TEST(GLTranslationTables, FormatMapsAndTwins)
{
    GraphicsCaps caps;
    caps.gles.hasTextureStorage = true;
    GLTranslationTables tables;
    tables.Build(caps, 2);
    EXPECT_EQ(3, tables.GetTextureFormatRow(4, false));
    EXPECT_EQ(4, tables.GetTextureFormatRow(4, true));
    EXPECT_EQ(62, tables.GetTextureFormatRow(45, false));
    EXPECT_EQ(63, tables.GetTextureFormatRow(45, true));
    EXPECT_EQ(68, tables.GetTextureFormatRow(41, true)); // its own twin
    EXPECT_EQ(0, tables.GetTextureFormatRow(21, false));
    EXPECT_EQ(3, tables.GetRenderTextureFormatRow(0, false));
    EXPECT_EQ(4, tables.GetRenderTextureFormatRow(0, true));
    // The sRGB request must not turn the missing-row result into a valid index.
    EXPECT_EQ(-1, tables.GetRenderTextureFormatRow(21, true));
    EXPECT_EQ(36, tables.GetDepthFormatRow(2));
    // Both bits are needed: kDepth 0x8 and kStencil 0x10 make the 0x18 that IsDepthStencil
    // compares with. Row 35 does not carry both.
    EXPECT_TRUE(tables.IsDepthStencil(36));
    EXPECT_FALSE(tables.IsDepthStencil(35));
    EXPECT_TRUE(tables.IsFloat(21));
    EXPECT_TRUE(tables.IsFloat(27));
    EXPECT_TRUE(tables.IsInteger(30));
    EXPECT_FALSE(tables.IsInteger(3));

    // Each row's own internal format maps back to a row of that format.
    for (int32_t row = 1; row < kGLFormatRowCount; ++row)
    {
        const uint32_t internal = tables.GetFormat(row).internalFormat;
        if (internal == GL_STENCIL_INDEX8 || internal == GL_COVERAGE_COMPONENT4_NV || internal == GL_RGBA16UI
            || internal == GL_R32I || internal == GL_RG32I || internal == GL_RGBA32I || internal == GL_R8)
            continue; // formats no row is looked up by
        // Formats are compared, not row numbers, because rows can share a format, as 4 and 10 do,
        // and the lookup returns just one of them. A format the lookup does not know comes back as
        // row 3 and fails here unless it is RGBA8.
        const int32_t back = GLTranslationTables::GetFormatRowOfInternalFormat(internal);
        EXPECT_EQ(internal, tables.GetFormat(back).internalFormat) << "row " << row;
    }
    EXPECT_EQ(14, GLTranslationTables::GetFormatRowOfInternalFormat(GL_R16_EXT));
    EXPECT_EQ(21, GLTranslationTables::GetFormatRowOfInternalFormat(GL_R16F));
    EXPECT_EQ(31, GLTranslationTables::GetFormatRowOfInternalFormat(GL_RG8));
    EXPECT_EQ(3, GLTranslationTables::GetFormatRowOfInternalFormat(0x1234));
}

TEST(GLTranslationTables, TargetsSamplersAndEnums)
{
    GraphicsCaps caps;
    caps.has3DTextures = false;
    caps.has2DArrayTextures = true;
    GLTranslationTables tables;
    tables.Build(caps, 1);
    // Without 3D textures dimension 3 has no target at all, and the reverse lookups below must
    // then give -1 for its target and its sampler type.
    EXPECT_EQ(0, tables.GetTargetCount(3));
    EXPECT_EQ(1, tables.GetTargetCount(2));
    EXPECT_EQ(static_cast<uint32_t>(GL_TEXTURE_2D_ARRAY), tables.GetTargetAt(5, 0));
    EXPECT_EQ(4, tables.GetDimensionOfTarget(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(-1, tables.GetDimensionOfTarget(GL_TEXTURE_3D));
    EXPECT_EQ(2, tables.GetDimensionOfSamplerType(GL_SAMPLER_2D_SHADOW));
    EXPECT_EQ(5, tables.GetDimensionOfSamplerType(GL_SAMPLER_2D_ARRAY));
    EXPECT_EQ(-1, tables.GetDimensionOfSamplerType(GL_SAMPLER_3D));
    EXPECT_EQ(static_cast<uint32_t>(GL_FRAMEBUFFER), tables.GetFramebufferTarget(0));
    EXPECT_EQ(static_cast<uint32_t>(GL_BUFFER_OBJECT_EXT), tables.GetObjectIdentifier(0));
    caps.gles.hasMsaaResolve = true;
    caps.gles.hasKhrDebug = true;
    caps.has3DTextures = true;
    // The second Build must bring back the 3D entries that the first one left out, and change the
    // framebuffer target and the buffer identifier to follow the new caps.
    tables.Build(caps, 2);
    EXPECT_EQ(static_cast<uint32_t>(GL_READ_FRAMEBUFFER), tables.GetFramebufferTarget(1));
    EXPECT_EQ(static_cast<uint32_t>(GL_BUFFER), tables.GetObjectIdentifier(0));
    EXPECT_EQ(3, tables.GetDimensionOfSamplerType(GL_UNSIGNED_INT_SAMPLER_3D));

    EXPECT_EQ(static_cast<uint32_t>(GL_ALWAYS), GLTranslationTables::GetCompareFunction(0));
    EXPECT_EQ(kGLInvalidEnum, GLTranslationTables::GetBlendOperation(7));
    EXPECT_EQ(static_cast<uint32_t>(GL_HSL_LUMINOSITY_KHR), GLTranslationTables::GetBlendOperation(35));
    EXPECT_EQ(kGLInvalidEnum, GLTranslationTables::GetTopology(2));
    EXPECT_EQ(static_cast<uint32_t>(GL_POINTS), GLTranslationTables::GetTopology(5));
    // The topology table has six entries, so 6 and -1 fall just outside it and rely on the
    // validity check. Topology 2 is inside and holds the marker itself.
    EXPECT_EQ(kGLInvalidEnum, GLTranslationTables::GetTopology(6));
    EXPECT_EQ(kGLInvalidEnum, GLTranslationTables::GetTopology(-1));
    EXPECT_EQ(kGLInvalidEnum, GLTranslationTables::GetMinFilter(2, false));
    EXPECT_EQ(static_cast<uint32_t>(GL_COLOR_ATTACHMENT7), GLTranslationTables::GetAttachmentBuffer(10));
    EXPECT_EQ(static_cast<uint32_t>(GL_PROGRAM_POINT_SIZE_DESKTOP), GLTranslationTables::GetEnableCap(16));
    // The three parts use separate bits, so the key is 1 + 8 + 16 = 25.
    EXPECT_EQ(static_cast<uint8_t>(1 | 8 | 16), GLTranslationTables::GetVertexAttributeKey(1, 3, 1));
    EXPECT_EQ(static_cast<uint32_t>(GL_RED), GLTranslationTables::GetSwizzle(8)[1]);
}
}
