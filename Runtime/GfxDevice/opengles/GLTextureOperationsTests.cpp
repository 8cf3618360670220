/*
 * Runs the texture, sampler and framebuffer calls of the GL function table in a headless context
 * and compares what the table caches or returns with what GL itself reports. Each test begins with
 * InitAt, which rebuilds the translation tables from adjusted caps, and then works through the
 * fixture's table; uploads are checked by reading texels back through a framebuffer. Plain GL
 * calls are not seen by the table's cache, so code that changes a binding that way puts it back by
 * hand. Two tests swap a function pointer in the table to record a call or fake an answer.
 */
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"

namespace
{
const int32_t kTextureRGBA8 = 3;
const int32_t kETC2RGBA8 = 66;
const int32_t kASTC4x4 = 72;

typedef std::array<uint8_t, 4> Texel;

class GLTextures : public HeadlessGLTableTest
{
protected:
    // Initialises at the level; at level 1 the storage extension is taken
    // away, as on the drivers that level stands for. Mesa's ES list does
    // not name the extension the caps ask of cube arrays, which ES 3.2 has:
    // a cube-array case grants them.
    void InitAt(int32_t level, bool cubeArrays = false)
    {
        ConsoleCapture console;
        table.Init(level);
        // Init comes first and the caps are adjusted after it; then Build fills the format and
        // target tables from the adjusted caps. With the storage cap cleared at level 1, RGBA8's
        // row loses kImmutableStorage. A cap changed after Build would not reach those tables.
        GraphicsCaps& caps = GetGraphicsCaps();
        if (level == 1)
            caps.gles.hasTextureStorage = false;
        caps.hasCubeArrayTextures = cubeArrays;
        table.GetWritableTranslation().Build(caps, level);
        table.Reset(context.GetDefaults());
    }

    // The first texel of a texture image, through a framebuffer attachment.
    Texel ReadTexel(uint32_t name, uint32_t target, int32_t faceOrSlice, int32_t level)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Volumes and arrays attach one layer. In a cube array the layer counts faces across
        // cubes, so layer 7 is face 1 of the second cube.
        if (target == GL_TEXTURE_3D || target == GL_TEXTURE_2D_ARRAY || target == GL_TEXTURE_CUBE_MAP_ARRAY)
            glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, level, faceOrSlice);
        else
        {
            const GLenum image = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + faceOrSlice : target;
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, image, name, level);
        }
        Texel texel = { 0, 0, 0, 0 };
        EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_READ_FRAMEBUFFER));
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        // The table never learned of this framebuffer, so GL is put back on the context's own one
        // for the table calls that follow.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, context.GetFramebuffer());
        glDeleteFramebuffers(1, &framebuffer);
        return texel;
    }

    // A negative cached unit counts as unit 0, GL's initial one. The texture check looks at the 2D
    // binding of the active unit only, so the caller must have a 2D texture, or nothing, bound
    // there.
    void ExpectCacheAgreesWithGL()
    {
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active - GL_TEXTURE0, std::max(table.GetActiveTextureUnit(), 0));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<uint32_t>(bound), table.GetCachedTexture(std::max(table.GetActiveTextureUnit(), 0)));
    }

    void ClearErrors()
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
};

// Red tells the face or slice and green the mip, so an image that landed in the wrong place shows
// up. Red wraps at 256 but stays distinct for the 12 cube-array layers: layer 11 gives 450, stored
// as 194, and layer 7 gives 290, stored as 34.
Texel ColourOf(int32_t faceOrSlice, int32_t level)
{
    return { static_cast<uint8_t>(40 * faceOrSlice + 10), static_cast<uint8_t>(100 + 50 * level), 7, 255 };
}

std::vector<uint8_t> Fill(const Texel& texel, size_t texels)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < texels; ++i)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    return bytes;
}
}

TEST_F(GLTextures, AllocatedLevelsStopAtTheFormatsSmallestSize)
{
    InitAt(4);
    struct Case
    {
        const char* what;
        uint32_t target;
        int32_t row;
        int32_t levels;
    };
    // Nine levels are asked of a 256 × 256 texture, the full chain down to 1 × 1. Six levels end
    // at 8 × 8, five at 16 × 16 and seven at 4 × 4; RGBA8 keeps all nine.
    const Case cases[] = {
        { "PVRTC 4 bpp", GL_TEXTURE_2D, 52, 6 },
        { "PVRTC 2 bpp", GL_TEXTURE_2D, 50, 5 },
        { "ETC2 with the block flag", GL_TEXTURE_2D, kETC2RGBA8, 7 },
        { "RGBA8", GL_TEXTURE_2D, kTextureRGBA8, 9 },
        { "PVRTC 4 bpp cube", GL_TEXTURE_CUBE_MAP, 56, 5 },
    };
    for (const Case& c : cases)
    {
        uint32_t name = table.GenTexture();
        EXPECT_EQ(table.CreateTextureStorage(name, c.target, c.row, 9, 256, 256, 1), c.levels) << c.what;
        table.DeleteTexture(name);
        ClearErrors(); // llvmpipe has no PVRTC
    }
    // Storage that exists already stays as it is.
    uint32_t name = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 9, 256, 256, 1);
    // The second request returns its own count of 3, yet the texture keeps the 9 levels of the
    // first, and its maximum level stays 9 - 1 = 8.
    EXPECT_EQ(table.CreateTextureStorage(name, GL_TEXTURE_2D, kTextureRGBA8, 3, 256, 256, 1), 3);
    table.BindTexture(name, GL_TEXTURE_2D);
    GLint levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    EXPECT_EQ(levels, 9);
    GLint maxLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 8);
    table.DeleteTexture(name);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLTextures, ImagesUploadPerFaceSliceAndMipAndReadBack)
{
    struct Case
    {
        int32_t level;
        uint32_t target;
        int32_t images; // faces or slices
    };
    const Case cases[] = {
        { 4, GL_TEXTURE_2D, 1 }, { 4, GL_TEXTURE_3D, 2 }, { 4, GL_TEXTURE_CUBE_MAP, 6 }, { 4, GL_TEXTURE_2D_ARRAY, 2 }, { 4, GL_TEXTURE_CUBE_MAP_ARRAY, 12 },
        { 1, GL_TEXTURE_2D, 1 }, { 1, GL_TEXTURE_3D, 2 }, { 1, GL_TEXTURE_CUBE_MAP, 6 },
    };
    for (const Case& c : cases)
    {
        InitAt(c.level, c.target == GL_TEXTURE_CUBE_MAP_ARRAY);
        const bool volume = c.target == GL_TEXTURE_3D;
        const bool layered = volume || c.target == GL_TEXTURE_2D_ARRAY || c.target == GL_TEXTURE_CUBE_MAP_ARRAY;
        // Something else is bound on the active unit and must come back.
        table.SetActiveTexture(2);
        const uint32_t other = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 4, 4, 1);
        table.BindTexture(other, GL_TEXTURE_2D);
        // The last size is the depth or layer count: 12 for the cube array, two cubes of six
        // faces. A plain cube passes 1, as its six faces come with the target.
        const uint32_t name = table.CreateTexture(c.target, kTextureRGBA8, 2, 8, 8, layered ? c.images : 1);
        for (int32_t mip = 0; mip < 2; ++mip)
        {
            const int32_t size = 8 >> mip;
            if (volume)
            {
                // A volume goes up whole per mip: its slices one after the other.
                const int32_t depth = std::max(c.images >> mip, 1);
                // With a depth of 2, mip 0 sends 8 × 8 × 2 texels, 512 bytes, and mip 1 sends 4 ×
                // 4 × 1, 64 bytes.
                std::vector<uint8_t> bytes;
                for (int32_t slice = 0; slice < depth; ++slice)
                {
                    const std::vector<uint8_t> part = Fill(ColourOf(slice, mip), size_t(size * size));
                    bytes.insert(bytes.end(), part.begin(), part.end());
                }
                table.UploadImage(name, c.target, 0, kTextureRGBA8, mip, size, size, depth, bytes.size(), bytes.data());
                continue;
            }
            for (int32_t image = 0; image < c.images; ++image)
            {
                const std::vector<uint8_t> bytes = Fill(ColourOf(image, mip), size_t(size * size));
                table.UploadImage(name, c.target, image, kTextureRGBA8, mip, size, size, 1, bytes.size(), bytes.data());
            }
        }
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "level " << c.level << " target " << c.target;
        EXPECT_EQ(table.GetCachedTexture(2), other);
        ExpectCacheAgreesWithGL();
        for (int32_t mip = 0; mip < 2; ++mip)
        {
            const int32_t images = volume ? std::max(c.images >> mip, 1) : c.images;
            for (int32_t image = 0; image < images; ++image)
                EXPECT_EQ(ReadTexel(name, c.target, image, mip), ColourOf(image, mip)) << "level " << c.level << " target " << c.target << " image " << image << " mip " << mip;
        }
        // DeleteTexture overwrites the name it is given, so it gets copies in an array that can be
        // changed.
        uint32_t names[2] = { name, other };
        for (uint32_t& n : names)
            table.DeleteTexture(n);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // The caps are global and InitAt altered them, so they go back to their defaults before
        // the next case.
        GetGraphicsCaps() = GraphicsCaps();
    }
}

TEST_F(GLTextures, CompressedUploadsSubImagesAndRegionCopies)
{
    InitAt(4);
    // One 16-byte block per 4 × 4 texels; the ETC2 chain stops at 4 × 4.
    const std::vector<uint8_t> blocks(16 * 16, 0x5A);
    for (int32_t row : { kETC2RGBA8, kASTC4x4 })
    {
        uint32_t flat = table.CreateTexture(GL_TEXTURE_2D, row, 5, 16, 16, 1);
        // A 16 × 16 image is 4 × 4 blocks, 256 bytes; mip 2 is 4 × 4 texels, a single block of 16;
        // the 8 × 8 array slice takes 2 × 2 blocks, 64 bytes.
        table.UploadImage(flat, GL_TEXTURE_2D, 0, row, 0, 16, 16, 1, 256, blocks.data());
        table.UploadImage(flat, GL_TEXTURE_2D, 0, row, 2, 4, 4, 1, 16, blocks.data());
        uint32_t array = table.CreateTexture(GL_TEXTURE_2D_ARRAY, row, 1, 8, 8, 2);
        table.UploadImage(array, GL_TEXTURE_2D_ARRAY, 1, row, 0, 8, 8, 1, 64, blocks.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << row;
        table.DeleteTexture(flat);
        table.DeleteTexture(array);
    }

    uint32_t flat = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 8, 8, 1);
    const std::vector<uint8_t> base = Fill(ColourOf(0, 0), 64);
    table.UploadImage(flat, GL_TEXTURE_2D, 0, kTextureRGBA8, 0, 8, 8, 1, base.size(), base.data());
    // The 2 × 2 patch at the origin is { 130, 150, 7, 255 } over a base of { 10, 100, 7, 255 }, so
    // reading the first texel tells whether it arrived.
    const std::vector<uint8_t> patch = Fill(ColourOf(3, 1), 4);
    table.UploadSubImage(flat, GL_TEXTURE_2D, kTextureRGBA8, 0, 0, 0, 0, 2, 2, 1, patch.size(), patch.data());
    EXPECT_EQ(ReadTexel(flat, GL_TEXTURE_2D, 0, 0), ColourOf(3, 1));

    uint32_t source = table.CreateTexture(GL_TEXTURE_2D_ARRAY, kTextureRGBA8, 2, 8, 8, 2);
    uint32_t destination = table.CreateTexture(GL_TEXTURE_2D_ARRAY, kTextureRGBA8, 2, 8, 8, 2);
    for (int32_t mip = 0; mip < 2; ++mip)
        for (int32_t slice = 0; slice < 2; ++slice)
        {
            const int32_t size = 8 >> mip;
            const std::vector<uint8_t> bytes = Fill(ColourOf(slice, mip), size_t(size * size));
            table.UploadImage(source, GL_TEXTURE_2D_ARRAY, slice, kTextureRGBA8, mip, size, size, 1, bytes.size(), bytes.data());
        }
    table.CopyRegion({ source, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0 }, { destination, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0 }, 8, 8, 1, 2, 2);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    for (int32_t mip = 0; mip < 2; ++mip)
        for (int32_t slice = 0; slice < 2; ++slice)
            EXPECT_EQ(ReadTexel(destination, GL_TEXTURE_2D_ARRAY, slice, mip), ColourOf(slice, mip)) << slice << " " << mip;
    ExpectCacheAgreesWithGL();
    for (uint32_t* name : { &flat, &source, &destination })
        table.DeleteTexture(*name);
}

TEST_F(GLTextures, DeletionUnbindsEverywhereAndKeepsTheActiveUnit)
{
    InitAt(4);
    uint32_t name = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 4, 4, 1);
    // The texture sits on two units while a third is active, so deleting it has to clear bindings
    // the active unit does not show.
    table.BindTextureToUnit(0, name, GL_TEXTURE_2D);
    table.BindTextureToUnit(3, name, GL_TEXTURE_2D);
    table.SetActiveTexture(1);
    table.DeleteTexture(name);
    EXPECT_EQ(name, 0xFFFFFFFFu);
    for (int32_t unit : { 0, 3 })
    {
        EXPECT_EQ(table.GetCachedTexture(unit), 0u);
        // Moves GL's active unit without the table knowing; the glActiveTexture after the loop
        // puts it on unit 1 again, where the cache expects it.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << unit;
    }
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(table.GetActiveTextureUnit(), 1);

    // The bound draw framebuffer gives way to the fallback before it goes.
    const GLContextObject fallback = { context.GetFramebuffer(), table.GetCurrentContext() };
    GLContextObject framebuffer = table.CreateFramebuffer();
    table.BindFramebuffer(0, framebuffer);
    table.DeleteFramebuffer(framebuffer, fallback);
    EXPECT_EQ(framebuffer.name, 0xFFFFFFFFu);
    EXPECT_EQ(table.GetBoundFramebuffer(0).name, fallback.name);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), context.GetFramebuffer());

    // Another context's framebuffer is named as one GL never gave out.
    static std::vector<GLuint> s_Deleted;
    s_Deleted.clear();
    // A lambda without captures fits the function pointer, so the recorded names live in a static
    // vector, cleared for repeated runs. From here on the table's framebuffer deletes no longer
    // reach GL.
    table.glDeleteFramebuffers = [](GLsizei, const GLuint* names) { s_Deleted.push_back(names[0]); };
    // A context one above the current one makes the object foreign, so its name 5 must not reach
    // the delete call, where it could hit a framebuffer of this context.
    GLContextObject foreign = { 5, table.GetCurrentContext() + 1 };
    table.DeleteFramebuffer(foreign, fallback);
    EXPECT_EQ(s_Deleted, std::vector<GLuint>{ 0xFFFFFFFFu });
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLTextures, SamplerAndTextureParametersFollowTheTables)
{
    InitAt(4);
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasAnisotropy = true;
    // The limit of 4 is what the third case's request for 16 is cut to; a request of 0 is raised
    // to 1.
    caps.maxAnisotropy = 4;
    caps.hasNativeShadowCompare = true;
    caps.gles.hasTextureSrgbDecode = true;
    struct Case
    {
        int32_t filter, wrap, anisotropy;
        bool mips;
        int32_t compare, decode;
        GLint min, mag, wrapMode, maxAnisotropy, compareMode, decodeMode;
    };
    // Compare 0 turns comparison on and 1 leaves it off. Filter 1 with mips blends within one mip,
    // filter 2 also between two.
    const Case cases[] = {
        { 0, 0, 0, false, 1, 0, GL_NEAREST, GL_NEAREST, GL_REPEAT, 1, GL_NONE, GL_DECODE_EXT },
        { 1, 1, 2, true, 0, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE, 2, GL_COMPARE_REF_TO_TEXTURE, GL_SKIP_DECODE_EXT },
        { 2, 1, 16, true, 1, 0, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 4, GL_NONE, GL_DECODE_EXT },
    };
    for (const Case& c : cases)
    {
        uint32_t name = table.CreateTexture(GL_TEXTURE_3D, kTextureRGBA8, 1, 4, 4, 4);
        table.BindTexture(name, GL_TEXTURE_3D);
        table.SetSamplerParameters(GL_TEXTURE_3D, c.filter, c.wrap, c.anisotropy, c.mips, c.compare, 0.0f, c.decode);
        const auto get = [](GLenum parameter) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_3D, parameter, &value);
            return value;
        };
        EXPECT_EQ(get(GL_TEXTURE_MIN_FILTER), c.min) << c.filter;
        EXPECT_EQ(get(GL_TEXTURE_MAG_FILTER), c.mag) << c.filter;
        EXPECT_EQ(get(GL_TEXTURE_WRAP_S), c.wrapMode);
        EXPECT_EQ(get(GL_TEXTURE_WRAP_R), c.wrapMode);
        EXPECT_EQ(get(GL_TEXTURE_MAX_ANISOTROPY_EXT), c.maxAnisotropy);
        EXPECT_EQ(get(GL_TEXTURE_COMPARE_MODE), c.compareMode);
        EXPECT_EQ(get(GL_TEXTURE_SRGB_DECODE_EXT), c.decodeMode);
        if (c.compare == 0)
        {
            EXPECT_EQ(get(GL_TEXTURE_COMPARE_FUNC), GL_LEQUAL);
        }
        table.SetSwizzle(GL_TEXTURE_3D, 5);
        // Swizzle 5 reads blue, green, red and one: red and blue change places and alpha is fixed.
        EXPECT_EQ(get(GL_TEXTURE_SWIZZLE_R), GL_BLUE);
        EXPECT_EQ(get(GL_TEXTURE_SWIZZLE_B), GL_RED);
        EXPECT_EQ(get(GL_TEXTURE_SWIZZLE_A), GL_ONE);
        table.DeleteTexture(name);

        if (c.filter == 2)
            continue; // the table has no trilinear filter without mips
        uint32_t sampler = table.CreateSampler(c.filter, c.wrap, c.anisotropy);
        GLint value = 0;
        glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &value);
        // CreateSampler is given no mip flag, and the value it sets is the one without mips:
        // GL_LINEAR for filter 1.
        EXPECT_EQ(value, static_cast<GLint>(GLTranslationTables::GetMinFilter(c.filter, false)));
        glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, c.wrapMode);
        glGetSamplerParameteriv(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        EXPECT_EQ(value, c.maxAnisotropy);
        table.DeleteSampler(sampler);
        EXPECT_EQ(sampler, 0xFFFFFFFFu);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLTextures, FurtherTargetsAreResolvedByTheBindProbe)
{
    InitAt(4);
    // With direct state access the first candidate could already answer right, and the bind probe
    // would not be reached.
    ASSERT_FALSE(GetGraphicsCaps().gles.hasDirectStateAccess);
    table.GetWritableTranslation().AddFurtherTarget(2, GL_TEXTURE_2D_MULTISAMPLE);
    uint32_t flat = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 4, 4, 1);
    uint32_t multisampled = table.GenTexture();
    // The first bind fixes a name's target for good. This goes straight to GL, so the binding is
    // cleared again by hand afterwards.
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisampled);
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, 4, 4, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    table.SetActiveTexture(1);
    uint32_t kept = table.CreateTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 4, 4, 1);
    table.BindTexture(kept, GL_TEXTURE_2D);

    // The first query makes the choice with temporary textures; the next two use it. Trying the
    // multisampled name on GL_TEXTURE_2D raises an error, so the probe moves on to the second
    // target.
    EXPECT_EQ(table.QueryTextureTarget(2, multisampled), GLenum(GL_TEXTURE_2D_MULTISAMPLE));
    EXPECT_EQ(table.QueryTextureTarget(2, flat), GLenum(GL_TEXTURE_2D));
    EXPECT_EQ(table.QueryTextureTarget(2, multisampled), GLenum(GL_TEXTURE_2D_MULTISAMPLE));
    EXPECT_EQ(table.GetActiveTextureUnit(), 1);
    EXPECT_EQ(table.GetCachedTexture(1), kept);
    ExpectCacheAgreesWithGL();
    // A dimension with one target answers it without a probe.
    EXPECT_EQ(table.QueryTextureTarget(3, 12345), GLenum(GL_TEXTURE_3D));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    for (uint32_t* name : { &flat, &multisampled, &kept })
        table.DeleteTexture(*name);
}

TEST_F(GLTextures, SparseTexturesRefuseSizesThatAreNoTileMultiple)
{
    InitAt(4);
    // Answers 256 to each format query, so the tile is 256 × 256 whatever the driver supports. The
    // width 300 leaves a remainder of 44 while the height fits, so the width alone causes the
    // refusal.
    table.glGetInternalformativ = [](GLenum, GLenum, GLenum, GLsizei, GLint* value) { *value = 256; };
    ConsoleCapture console;
    int32_t tileWidth = 0, tileHeight = 0, levels = 0;
    EXPECT_FALSE(table.CreateSparseTexture(GL_TEXTURE_2D, kTextureRGBA8, 1, 300, 256, &tileWidth, &tileHeight, &levels));
    EXPECT_NE(console.Text().find("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is 256x256; trying to create texture of size 300x256"),
        std::string::npos);
}
