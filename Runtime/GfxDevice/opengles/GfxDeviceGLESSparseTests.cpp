/*
 * Tests sparse textures by replacing entries of the device's function table, so that the answers
 * of a sparse driver come from SparseDriver while an ordinary texture holds the texels.
 * Commitments and uploads are recorded as text in call order, and the tests compare these lists
 * with the expected ones. Install needs an existing device, because it saves the table's real
 * functions for the replacements to forward to. The record is one static object shared by the
 * tests, and Install resets it for each.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/SparseTexturesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// What a driver with sparse textures answers, over the real device: its
// page size and sparse level count; page commitments and sub-image uploads
// are recorded (the uploads also reach Mesa, which holds the storage).
struct SparseDriver
{
    // The table holds plain function pointers that carry no object, so the static replacements
    // find their state through this instance.
    static SparseDriver& Get()
    {
        static SparseDriver s_Driver;
        return s_Driver;
    }

    GLint pageWidth = 32, pageHeight = 32, sparseLevels = 2;
    std::vector<std::string> calls;
    decltype(&::glTexParameteri) realTexParameteri = nullptr;
    decltype(&::glGetTexParameteriv) realGetTexParameteriv = nullptr;
    decltype(&::glTexSubImage2D) realTexSubImage2D = nullptr;

    static void GetInternalformativ(GLenum, GLenum, GLenum name, GLsizei, GLint* value)
    {
        *value = name == GL_VIRTUAL_PAGE_SIZE_X_EXT ? Get().pageWidth : Get().pageHeight;
    }
    static void TexParameteri(GLenum target, GLenum name, GLint value)
    {
        // The sparse switch is swallowed, so the real context keeps an ordinary texture that can
        // take uploads without any commitment.
        if (name != GL_TEXTURE_SPARSE_EXT)
            Get().realTexParameteri(target, name, value);
    }
    static void GetTexParameteriv(GLenum target, GLenum name, GLint* value)
    {
        if (name == GL_NUM_SPARSE_LEVELS_EXT)
            *value = Get().sparseLevels;
        else
            Get().realGetTexParameteriv(target, name, value);
    }
    static void TexPageCommitment(GLenum, GLint level, GLint x, GLint y, GLint, GLsizei width, GLsizei height, GLsizei, GLboolean commit)
    {
        Get().calls.push_back(std::string(commit ? "commit " : "uncommit ") + Rect(level, x, y, width, height));
    }
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels)
    {
        Get().calls.push_back("upload " + Rect(level, x, y, width, height));
        Get().realTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
    }
    static std::string Rect(GLint level, GLint x, GLint y, GLsizei width, GLsizei height)
    {
        // Level 0 at 32,0 with size 32 by 32 becomes "mip 0 32,0 32x32", the form used in the
        // expected lists.
        return "mip " + std::to_string(level) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
    }

    void Install(GLFunctionTable& table)
    {
        *this = SparseDriver();
        // The real functions must be saved before the table is overwritten; otherwise a
        // replacement would forward to itself without end.
        realTexParameteri = table.glTexParameteri;
        realGetTexParameteriv = table.glGetTexParameteriv;
        realTexSubImage2D = table.glTexSubImage2D;
        table.glGetInternalformativ = GetInternalformativ;
        table.glTexParameteri = TexParameteri;
        table.glGetTexParameteriv = GetTexParameteriv;
        table.glTexPageCommitment = TexPageCommitment;
        table.glTexSubImage2D = TexSubImage2D;
    }
};

class GfxDeviceGLESSparse : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        SparseDriver::Get().Install(device->GetFunctionTable());
    }

    std::vector<std::string>& Calls() { return SparseDriver::Get().calls; }
};

TEST_F(GfxDeviceGLESSparse, AFormatTheDriverRefusesGivesAOneTexelTileAndNoEntry)
{
    // The 64 texel sides are not a multiple of 48, so creation must refuse the texture.
    SparseDriver::Get().pageWidth = 48;
    const TextureID texture = device->CreateTextureID();
    ConsoleCapture console;
    const SparseTextureInfo tile = device->CreateSparseTexture(texture, 64, 64, kTexFormatRGBA32, 4);
    EXPECT_EQ(1, tile.tileWidth);
    EXPECT_EQ(1, tile.tileHeight);
    EXPECT_EQ(nullptr, FindSparseTextureGLES(texture));
    EXPECT_NE(std::string::npos, console.Text().find("must be multiple of tile size"));
    // The data is a full 32 by 32 tile of 4 byte texels, so its size gives no reason to ignore it.
    device->UploadSparseTextureTile(texture, 0, 0, 0, std::vector<uint8_t>(32 * 32 * 4).data(), 32 * 32 * 4, 0);
    EXPECT_TRUE(Calls().empty()) << "tiles of an unregistered texture are ignored";
    device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLESSparse, TilesCommitUploadAndClampToTheMip)
{
    const TextureID texture = device->CreateTextureID();
    // The mips measure 64, 32, 16 and so on. With two sparse levels, mips 0 and 1 are committed
    // tile by tile, and the tail starts at mip 2.
    const SparseTextureInfo tile = device->CreateSparseTexture(texture, 64, 64, kTexFormatRGBA32, 4);
    EXPECT_EQ(32, tile.tileWidth);
    EXPECT_EQ(32, tile.tileHeight);
    ASSERT_NE(nullptr, FindSparseTextureGLES(texture));
    // The tail below the sparse levels is committed at creation.
    EXPECT_EQ(std::vector<std::string>{ "commit mip 2 0,0 16x16" }, Calls());

    std::vector<uint8_t> pixels(32 * 32 * 4);
    // Neighbouring bytes differ by 11 modulo 256, so a tile that lands one texel off does not
    // compare equal.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 11 + 5);
    struct Case
    {
        const char* name;
        // Positions count tiles, not texels: tile 1,0 of mip 0 starts at texel 32,0. In mip 2,
        // only 16 texels wide, the same tile lies outside.
        int32_t tileX, tileY, mip;
        bool data;
        size_t size;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        { "a sparse tile commits and uploads", 1, 0, 0, true, pixels.size(), { "commit mip 0 32,0 32x32", "upload mip 0 32,0 32x32" } },
        { "null data uncommits and uploads nothing", 0, 0, 1, false, 0, { "uncommit mip 1 0,0 32x32" } },
        { "a mip smaller than the tile is uploaded at its size", 0, 0, 2, true, pixels.size(), { "upload mip 2 0,0 16x16" } },
        { "a tile outside the mip is ignored", 1, 0, 2, true, pixels.size(), {} },
        { "data shorter than the tile is refused", 0, 0, 0, true, pixels.size() - 1, {} },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The cases share one texture and run in order, so the record is emptied to leave only the
        // calls of this case.
        Calls().clear();
        device->UploadSparseTextureTile(texture, test.tileX, test.tileY, test.mip, test.data ? pixels.data() : nullptr, test.size, 0);
        EXPECT_EQ(test.calls, Calls());
    }
    // The first tile's texels landed at its place.
    const std::vector<uint8_t> texels = ReadTextureLevelBytes(FindTextureRecordGLES(texture)->name, 0, 64, 64);
    // Row y of the tile starts at texel y * 64 + 32 of the level; for y = 1 that is texel 96, byte
    // 384.
    for (int32_t y = 0; y < 32; ++y)
        ASSERT_EQ(0, memcmp(&pixels[size_t(y) * 32 * 4], &texels[(size_t(y) * 64 + 32) * 4], 32 * 4)) << y;

    // Deleting the texture must also remove its sparse entry, which the next check confirms.
    device->DeleteTexture(texture);
    EXPECT_EQ(nullptr, FindSparseTextureGLES(texture));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}
