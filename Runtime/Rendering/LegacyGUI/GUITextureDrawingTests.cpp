/*
 * Draws textures through the immediate GUI calls and compares what the recording device kept: the
 * vertices and indices of each chunk, plus the notes of releases and draws in order. The first
 * test covers vertex layout, pixel rounding and index order; the second covers pass choice, the
 * scale stored for the main texture and the two error logs. Chunks pile up across draws and are
 * addressed by draw order, while the notes are cleared before a fresh comparison.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawingTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Tests/Support/LogSink.h"

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);
}

TEST_F(GUITextureTest, DrawGUITextureLaysOutQuadsAndGridsOnWholePixels)
{
    // The draws below pass a null material, so the built-in one must be able to find its shader.
    AddGUITextureShader();
    Texture2D* texture = MakeTexture2D(64, 64);
    struct Case
    {
        const char* name;
        Rectf rect;
        int32_t borders[4];
        const char* release;
        // Expected lower-left corner: y + height gives 20 + 40 = 60, and x follows floor(x + 0.5),
        // which takes -0.6 to -1 and -0.5 to 0.
        float firstX;
        float firstY;
    } cases[] = {
        { "no borders: a quad", Rectf(10.0f, 20.0f, 30.0f, 40.0f), { 0, 0, 0, 0 }, "release 4 6", 10.0f, 60.0f },
        { "one border: the grid", Rectf(10.0f, 20.0f, 30.0f, 40.0f), { 0, 16, 0, 0 }, "release 16 54", 10.0f, 60.0f },
        { "x -0.6 starts at pixel -1", Rectf(-0.6f, 0.0f, 8.0f, 8.0f), { 0, 0, 0, 0 }, "release 4 6", -1.0f, 8.0f },
        { "x -0.5 starts at pixel 0", Rectf(-0.5f, 0.0f, 8.0f, 8.0f), { 0, 0, 0, 0 }, "release 4 6", 0.0f, 8.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gui->Keeping().notes.clear();
        DrawGUITextureWithBorders(c.rect, texture, c.borders[0], c.borders[1], c.borders[2], c.borders[3], kWhite, nullptr, -1);
        ASSERT_EQ(2u, gui->Keeping().notes.size());
        EXPECT_EQ(c.release, gui->Keeping().notes[0]);
        const std::vector<GUIVertex> vertices = gui->LastVertices();
        // The first vertex is the lower left: y runs downwards on screen.
        EXPECT_EQ(c.firstX, vertices[0].x);
        EXPECT_EQ(c.firstY, vertices[0].y);
        EXPECT_EQ(0.0f, vertices[0].u);
        EXPECT_EQ(1.0f, vertices.back().u);
        EXPECT_EQ(kWhite, vertices.back().color);
    }
    // The grid's cells, row-major, from each cell's lower-left vertex.
    std::vector<uint16_t> expected;
    // Column 3 and row 3 start no cell, so 3, 7 and everything from 11 up are left out: 9 cells of
    // 6 indices make 54.
    for (uint16_t v : { 0, 1, 2, 4, 5, 6, 8, 9, 10 })
        for (uint16_t index : { v, uint16_t(v + 4), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 4), uint16_t(v + 5) })
            expected.push_back(index);
    EXPECT_EQ(expected, gui->Keeping().chunks[1].indices);
    // The quad follows the grid's pattern with rows of two vertices: (v, v + 2, v + 1) and (v + 1,
    // v + 2, v + 3) for v = 0.
    EXPECT_EQ((std::vector<uint16_t>{ 0, 2, 1, 1, 2, 3 }), gui->Keeping().chunks[0].indices);
}

TEST_F(GUITextureTest, DrawGUITexturePassesScaleAndErrors)
{
    AddGUITextureShader();
    Material* material = MakeMaterial(LoadShader("Tarvo/TwoPasses", 2), "Tarvo two passes");
    // Stored as 128 x 64 on a device that needs powers of two.
    caps->npotSupport = 0;
    Texture2D* padded = MakeTexture2D(100, 60);
    ASSERT_EQ(128, padded->GetGpuWidth());
    DrawGUITextureWholeImage(Rectf(0.0f, 0.0f, 8.0f, 8.0f), padded, kWhite, material, 1);
    EXPECT_EQ(Vector4f(100.0f / 128.0f, 60.0f / 64.0f, 0.0f, 0.0f), material->GetTextureScaleAndOffset(GetMainTexPropertyName()));
    EXPECT_EQ((std::vector<std::string>{ "release 4 6", "draw 2 13 released no-declaration ranges 0" }), gui->Keeping().notes);
    // The master texture limit shifts only textures with mip maps.
    Texture::SetMasterTextureLimit(1, false);
    Texture2D* odd = MakeTexture2D(101, 61);
    Texture2D* oddWithMips = MakeTexture2D(101, 61, true);
    EXPECT_EQ(Vector2f(101.0f / 128.0f, 61.0f / 64.0f), GUITextureScale(*odd, 101, 61));
    // Limit 1 halves image and storage, rounding down: 101 x 61 becomes 50 x 30 and 128 x 64
    // becomes 64 x 32.
    EXPECT_EQ(Vector2f(50.0f / 64.0f, 30.0f / 32.0f), GUITextureScale(*oddWithMips, 101, 61));
    // The limit is static state and would otherwise carry over into the later draws.
    Texture::SetMasterTextureLimit(0, false);
    // A power-of-two texture keeps the whole storage.
    DrawGUITextureWholeImage(Rectf(0.0f, 0.0f, 8.0f, 8.0f), MakeTexture2D(64, 32), kWhite, material, 1);
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), material->GetTextureScaleAndOffset(GetMainTexPropertyName()));

    gui->Keeping().notes.clear();
    DrawGUITextureWholeImage(Rectf(0.0f, 0.0f, 8.0f, 8.0f), padded, kWhite, material, -1);
    // One release serves both draws, because the passes share a single chunk.
    EXPECT_EQ((std::vector<std::string>{ "release 4 6", "draw 1 13 released no-declaration ranges 0", "draw 2 13 released no-declaration ranges 0" }),
        gui->Keeping().notes);

    gui->Keeping().notes.clear();
    {
        LogCapture log;
        DrawGUITextureWholeImage(Rectf(0.0f, 0.0f, 8.0f, 8.0f), padded, kWhite, material, 5);
        log.ExpectMessage("Invalid pass number (5) for Graphics.DrawTexture. Material=Tarvo two passes, npasses=2", kLogTypeError);
        DrawGUITextureWholeImage(Rectf(0.0f, 0.0f, 8.0f, 8.0f), nullptr, kWhite, material, -1);
        log.ExpectMessage("DrawGUITexture: texture is null", kLogTypeError);
    }
    // No release was noted either, so both errors end the call before a chunk is filled.
    EXPECT_TRUE(gui->Keeping().notes.empty());
}
