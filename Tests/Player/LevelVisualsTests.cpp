// The game level's visuals as the builder makes them: a map painted with
// the tile brushes gets chunk meshes on the atlas material whose every
// texture coordinate reads its own tile's colour, never the border around
// it; each sprite's texture has its colour at the centre and clear corners;
// and the player's rendering frame of the game's map with sprites on it, at
// the reference resolution on the headless OpenGL ES device, shows each
// colour where the camera puts it.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/KitTexts.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

namespace
{
using namespace TileMapKit;
namespace TE = TarvoEngine;

// Reads mip 0 in full, row by row, so a caller finds texel (x, y) at y * width + x. The buffer is
// sized from the data dimensions before the call, as GetPixels32 fills memory the caller owns. A
// failed read is reported but doesn't stop the calling test.
std::vector<ColorRGBA32> TexelsOf(Texture2D& texture)
{
    std::vector<ColorRGBA32> pixels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
    EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), int32_t(pixels.size())));
    return pixels;
}

// Exact on all four channels, alpha included, because it compares texture data that no drawing has
// touched; pixels of a rendered frame go through Near instead. The reference to an array of four
// makes a shorter colour table a compile error.
bool IsColour(const ColorRGBA32& pixel, const uint8_t (&colour)[4])
{
    return pixel.r == colour[0] && pixel.g == colour[1] && pixel.b == colour[2] && pixel.a == colour[3];
}

TEST(LevelVisuals, ChunkMeshesOfTheTileBrushesReadOnlyTheirTilesColours)
{
    ScriptFrameScope frame;
    GameLevelVisuals visuals;
    ASSERT_TRUE(visuals.Make());
    Texture2D& atlas = *visuals.atlasTexture;
    const int32_t width = atlas.GetDataWidth(), height = atlas.GetDataHeight();
    // The atlas is one row of equal cells, one for each tile, so its width follows from the tile
    // count. Texel 0 lies in the border, which shows that there is a border for a wrong coordinate
    // to hit.
    ASSERT_EQ(kGameTileCount * kGameAtlasCellPixels, width);
    const std::vector<ColorRGBA32> texels = TexelsOf(atlas);
    EXPECT_TRUE(IsColour(texels[0], kGameAtlasBorderColor));

    // Two chunks of 2 x 2: the three tiles in each, one cell left empty.
    Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
    // The map stays inactive through the whole test: painting, building the meshes and reading
    // them back need no active object.
    map->SetActive(false);
    Ref<TileSystem> system = map->AddComponent<TileSystem>();
    // Two rows by four columns in chunks of 2 x 2 give chunk 0 columns 0 and 1, and chunk 1
    // columns 2 and 3. The cells left unpainted are (1, 1) and (0, 3), one in each chunk.
    system->Initialize(2, 4, 2, 2, TE::Vector3(1, 1, 1));
    const struct
    {
        int32_t row, column;
        GameTile tile;
    } cells[] = { { 0, 0, kGameTileFloor }, { 0, 1, kGameTileWall }, { 1, 0, kGameTileGoal }, { 0, 2, kGameTileWall }, { 1, 2, kGameTileGoal },
        { 1, 3, kGameTileFloor } };
    for (const auto& cell : cells)
        visuals.GetBrush(cell.tile)->Paint(system, cell.row, cell.column);
    EXPECT_TRUE(system->GetTile(0, 1)->get_Solid());
    EXPECT_FALSE(system->GetTile(0, 0)->get_Solid());
    // Has to follow the painting and come before the chunks are read, since the checks below are
    // made on the meshes as they stand after this update.
    system->UpdateProceduralTiles(true);

    Ref<Array<Ref<Chunk>>> chunks = system->get_Chunks();
    ASSERT_EQ(2, chunks->GetLength());
    for (int32_t c = 0; c < chunks->GetLength(); ++c)
    {
        SCOPED_TRACE(c);
        Ref<ChunkMesh> chunkMesh = (*chunks)[c]->GetProceduralMesh(false);
        ASSERT_TRUE(chunkMesh != nullptr && chunkMesh->mesh != nullptr);
        // Instance ids are compared so that the check is about the engine object itself, not about
        // which script reference leads to it.
        EXPECT_EQ(visuals.atlasMaterial->GetInstanceID(), chunkMesh->meshRenderer->get_sharedMaterial()->GetInstanceID());
        Ref<Array<TE::Vector2>> uvs = chunkMesh->mesh->get_uv();
        Ref<Array<TE::Vector3>> vertices = chunkMesh->mesh->get_vertices();
        ASSERT_EQ(uvs->GetLength(), vertices->GetLength());
        // The quads the triangles draw (vertex 0 takes the filler
        // triangles): each corner reads the colour of the tile painted at
        // the quad's cell.
        Ref<Array<int32_t>> indices = chunkMesh->mesh->GetIndices(0);
        // Vertex 0 belongs to no quad, so quad q owns vertices 1 + 4q to 4 + 4q. Index 7 gives (7
        // - 1) / 4 = 1, the quad of vertices 5 to 8. The set folds the repeated indices of a
        // quad's two triangles into one entry.
        std::set<int32_t> drawn;
        for (int32_t i = 0; i < indices->GetLength(); ++i)
            if ((*indices)[i] != 0)
                drawn.insert(((*indices)[i] - 1) / 4);
        const int32_t quads = int32_t(drawn.size());
        for (int32_t quad : drawn)
        {
            const int32_t v = 1 + 4 * quad;
            ASSERT_LT(v + 3, uvs->GetLength());
            // The mean of the four corners is the quad's middle, the point furthest from the
            // neighbouring cells, so the closest-cell lookup can't tip over an edge through
            // rounding. The vertices are local to the chunk mesh and must go through its transform
            // first.
            const TE::Vector3 centre = ((*vertices)[v] + (*vertices)[v + 1] + (*vertices)[v + 2] + (*vertices)[v + 3]) * 0.25f;
            const TE::Vector3 world = chunkMesh->get_transform()->TransformPoint(centre);
            const TileIndex cell = system->ClosestTileIndexFromWorld(world);
            // kGameTileCount is no tile and stands for "nothing painted here". A quad drawn over
            // the empty cell keeps it and stops at the assert, before it could index
            // kGameTileColors out of range.
            GameTile painted = kGameTileCount;
            for (const auto& entry : cells)
                if (entry.row == cell.row && entry.column == cell.column)
                    painted = entry.tile;
            ASSERT_NE(kGameTileCount, painted) << cell.row << "," << cell.column;
            for (int32_t k = 0; k < 4; ++k)
            {
                const TE::Vector2 uv = (*uvs)[v + k];
                // Floor picks the texel that holds the coordinate. A coordinate of exactly 1 gives
                // x == width and fails the range check, and one on the outer edge of a tile's area
                // lands in the border or the next cell. Checking the corners is enough, as the
                // coordinates between them are interpolated.
                const int32_t x = int32_t(std::floor(uv.x * float(width))), y = int32_t(std::floor(uv.y * float(height)));
                ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << uv.x << "," << uv.y;
                EXPECT_TRUE(IsColour(texels[size_t(y) * size_t(width) + size_t(x)], kGameTileColors[painted]))
                    << "tile " << painted << " reads texel " << x << "," << y;
            }
        }
        // Three painted cells, three distinct quads: the empty cell draws nothing and the filler
        // triangles were left out of the set.
        EXPECT_EQ(3, quads);
    }
}

// The game's map repainted with the visuals keeps its solid cells and its
// merged wall colliders; every chunk draws with the atlas material.
TEST(LevelVisuals, TheGameMapRepaintedWithTheTileBrushesKeepsItsWallsAndColliders)
{
    ScriptFrameScope frame;
    GameLevelVisuals visuals;
    ASSERT_TRUE(visuals.Make());
    Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
    map->SetActive(false);
    Ref<TileSystem> system = map->AddComponent<TileSystem>();
    // Painted without the visuals first, so that the solid cells and colliders recorded below
    // describe the plain map.
    PaintGameLevelMap(system);
    // Row by row, so cell (row, column) is entry row * kGameMapColumns + column, which the brush
    // check further down relies on. Each cell is dereferenced unchecked: the painted map must have
    // a tile everywhere.
    auto solidCells = [&system]() {
        std::vector<bool> solid;
        for (int32_t row = 0; row < kGameMapRows; ++row)
            for (int32_t column = 0; column < kGameMapColumns; ++column)
                solid.push_back(system->GetTile(row, column)->get_Solid());
        return solid;
    };
    // Merged colliders are recognised by name among the direct children of the tile system; deeper
    // descendants are not counted.
    auto mergedColliders = [&system]() {
        int32_t count = 0;
        Ref<TE::Transform> own = system->get_transform();
        for (int32_t i = 0; i < own->get_childCount(); ++i)
            count += own->GetChild(i)->get_gameObject()->get_name()->ToUTF8() == KitTexts::kMergedColliderName;
        return count;
    };
    const std::vector<bool> before = solidCells();
    const int32_t colliders = mergedColliders();
    // Without at least one collider here, the comparison after the repaint would hold as 0 == 0
    // and prove nothing.
    ASSERT_GT(colliders, 0);

    ApplyGameTileVisuals(system, visuals, TileIndex(2, 3), TileIndex(2, 3));
    system->UpdateProceduralTiles(true);
    // Covers the goal's cell too: the goal brush must leave cell (2, 3) as solid or as open as it
    // was.
    EXPECT_EQ(before, solidCells());
    EXPECT_EQ(colliders, mergedColliders());
    for (int32_t row = 0; row < kGameMapRows; ++row)
        for (int32_t column = 0; column < kGameMapColumns; ++column)
        {
            // The goal is tested first, so it wins at (2, 3) whatever was there before. Every
            // other cell takes its brush from the solidity recorded before the repaint, not from
            // the repainted tile, which would only confirm itself.
            const GameTile expected = row == 2 && column == 3 ? kGameTileGoal : before[size_t(row * kGameMapColumns + column)] ? kGameTileWall : kGameTileFloor;
            ASSERT_TRUE(TE::Object::op_Equality(system->GetTile(row, column)->brush, visuals.GetBrush(expected))) << row << "," << column;
        }
    Ref<Array<Ref<Chunk>>> chunks = system->get_Chunks();
    // Integer division drops a remainder, so this count fits a map whose rows and columns are
    // whole multiples of the chunk size.
    ASSERT_EQ((kGameMapRows / kGameMapChunkSize) * (kGameMapColumns / kGameMapChunkSize), chunks->GetLength());
    for (int32_t c = 0; c < chunks->GetLength(); ++c)
    {
        Ref<ChunkMesh> chunkMesh = (*chunks)[c]->GetProceduralMesh(false);
        ASSERT_TRUE(chunkMesh != nullptr) << c;
        EXPECT_EQ(visuals.atlasMaterial->GetInstanceID(), chunkMesh->meshRenderer->get_sharedMaterial()->GetInstanceID()) << c;
    }
}

TEST(LevelVisuals, EverySpriteIsADiscOfItsColourWithClearCorners)
{
    ScriptFrameScope frame;
    GameLevelVisuals visuals;
    ASSERT_TRUE(visuals.Make());
    for (int32_t which = 0; which < kGameSpriteCount; ++which)
    {
        SCOPED_TRACE(which);
        ASSERT_NE(nullptr, visuals.sprites[which]);
        Texture2D& texture = *visuals.spriteTextures[which];
        EXPECT_EQ(&texture, visuals.sprites[which]->GetTexture());
        const int32_t side = kGameSpriteSides[which];
        ASSERT_EQ(side, texture.GetDataWidth());
        const std::vector<ColorRGBA32> pixels = TexelsOf(texture);
        // With a side of 4 the centre is texel 2 * 4 + 2 = 10 and the corners are 0, 3, 12 and 15.
        // Only the alpha of a corner is checked, as its colour doesn't show.
        EXPECT_TRUE(IsColour(pixels[size_t(side / 2) * size_t(side) + size_t(side / 2)], kGameSpriteColors[which]));
        for (size_t corner : { size_t(0), size_t(side - 1), size_t(side) * size_t(side - 1), size_t(side) * size_t(side) - 1 })
            EXPECT_EQ(0, pixels[corner].a) << corner;
    }
}

// Adds what the frame test needs to the GLES fixture: placing sprites in the world, and finding
// and comparing the pixels they end up on.
class LevelVisualsFrame : public PlayerFrameGLESTest
{
protected:
    // A sprite renderer set up by the visuals, its centre at the position.
    void AddSprite(const GameLevelVisuals& visuals, GameSprite which, const TE::Vector3& position)
    {
        GameObject* gameObject = CreateGameObject("tarvo_level_sprite", { "Transform", "SpriteRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        // The z of the position is dropped, so sprites always sit at z = 0.
        gameObject->FindTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
        Object& renderer = *gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord());
        // SpriteRendererSetUp returns a function, which is called on the renderer at once. A
        // failed assert here leaves only this helper, and the test goes on.
        ASSERT_TRUE(visuals.SpriteRendererSetUp(which)(renderer));
    }

    // The pixel under a world point, through the camera's own projection.
    const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, const Camera& camera, const TE::Vector3& world)
    {
        // The screen's y is used as the row without a flip, so row 0 of the pixels is the row at
        // screen y = 0.
        const Vector3f screen = camera.WorldToScreenPoint(Vector3f(world.x, world.y, world.z));
        const int32_t x = int32_t(std::floor(screen.x)), y = int32_t(std::floor(screen.y));
        EXPECT_TRUE(x >= 0 && x < kPlayerFrameWidth && y >= 0 && y < kPlayerFrameHeight) << x << "," << y;
        // The clamp keeps the returned pointer inside the buffer when the point is off screen: the
        // expectation above has then already failed the test. Each pixel takes four bytes.
        return &pixels[(size_t(std::clamp(y, 0, kPlayerFrameHeight - 1)) * kPlayerFrameWidth + size_t(std::clamp(x, 0, kPlayerFrameWidth - 1))) * 4];
    }

    // Allows a difference of 2 in each colour channel for rounding on the way through the device:
    // 100 against 102 passes, 103 doesn't. Alpha is ignored.
    static bool Near(const uint8_t* pixel, const uint8_t (&colour)[4])
    {
        for (int32_t k = 0; k < 3; ++k)
            if (std::abs(int32_t(pixel[k]) - int32_t(colour[k])) > 2)
                return false;
        return true;
    }
};

TEST_F(LevelVisualsFrame, TheMapAndItsSpritesShowTheirColoursWhereTheCameraPutsThem)
{
    // In gamma space the texture bytes reach the back buffer without a linear conversion, so the
    // frame can be compared with the colour tables directly.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    build->enableDynamicBatching = true;
    ScopedGlobalManager<TagManager> tags{ kTagManagerSlot, &TypeRecords::TagManager };
    ScriptFrameScope frame;
    GameLevelVisuals visuals;
    ASSERT_TRUE(visuals.Make());
    // What the player loads in place of the stand-ins.
    SerializedShader form;
    BuildDefaultSpriteShaderForm(form, kSampleSpriteShaderName);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    // The shader must be in place before the frame is rendered, and the assert above makes sure
    // the device can run it.
    visuals.DrawInThisProcess(*shader);

    Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
    map->SetActive(false);
    Ref<TileSystem> system = map->AddComponent<TileSystem>();
    PaintGameLevelMap(system);
    const TileIndex goal(3, kGameMapColumns - 3);
    ApplyGameTileVisuals(system, visuals, goal, goal);
    system->UpdateProceduralTiles(true);
    // Unlike the tests above, this one renders, so the map has to be active. That happens once its
    // meshes are up to date.
    map->SetActive(true);

    const TileIndex playerCell(5, 5), enemyCell(kGameMapRows - 2, kGameMapColumns - 2);
    const TE::Vector3 playerAt = system->WorldPositionFromTileIndex(playerCell, true);
    const TE::Vector3 enemyAt = system->WorldPositionFromTileIndex(enemyCell, true);
    const TE::Vector3 bulletAt = system->WorldPositionFromTileIndex(TileIndex(12, 12), true);
    AddSprite(visuals, kGameSpritePlayer, playerAt);
    AddSprite(visuals, kGameSpriteArmedEnemy, enemyAt);
    AddSprite(visuals, kGameSpritePlayerBullet, bulletAt);

    // The whole map in the middle of the view at one texel per pixel.
    Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 1, 1, 1), Rectf(0, 0, 1, 1), ~0u);
    ASSERT_TRUE(SetUpGameCamera(camera));
    // The orthographic size is half the view's height in units. A height of 720 at 16 pixels a
    // unit would give 22.5, so 45 units fill 720 pixels and each spans 16. It is set after
    // SetUpGameCamera so that this size is the one used.
    camera.SetOrthographicSize(float(kGameReferenceHeight) * 0.5f / kGamePixelsPerUnit);
    const TE::Vector3 first = system->WorldPositionFromTileIndex(TileIndex(0, 0), false);
    const TE::Vector3 last = system->WorldPositionFromTileIndex(TileIndex(kGameMapRows - 1, kGameMapColumns - 1), true);
    // The first position is the outer corner of cell (0, 0), the last is a cell's centre, so half
    // a cell is added to reach the far edge. With 40 columns from x = 0 that is (0 + 39.5 + 0.5) /
    // 2 = 20. Rows run downwards, hence the minus in y.
    camera.GetGameObject()->FindTransform()->SetPosition(Vector3f((first.x + last.x + 0.5f) * 0.5f, (first.y + last.y - 0.5f) * 0.5f, -10.0f));

    PlayerRenderAllDisplays(false);
    std::vector<uint8_t> pixels = ReadBackBuffer();
    // The sprites blend their alpha over the opaque map as their colour: a
    // sprite's centre and its clear corner leave the screen opaque.
    for (const TE::Vector3& at : { playerAt, enemyAt, bulletAt, playerAt + TE::Vector3(-0.45f, -0.45f, 0.0f) })
        EXPECT_EQ(255, PixelAt(pixels, camera, at)[3]) << at.x << "," << at.y;
    // Has to come after the alpha checks, which it would otherwise satisfy by itself. It makes the
    // picture opaque for viewing and doesn't affect the colour checks below, as Near skips alpha.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // Written before the colour checks, so a run that fails them still leaves the picture to look
    // at.
    EXPECT_TRUE(WriteTestPng(PathBesideExecutable("tarvo_level_visuals_frame.png"), pixels, kPlayerFrameWidth, kPlayerFrameHeight));

    // Outside the map, the clear colour.
    for (const auto& corner : { std::pair<int32_t, int32_t>{ 2, 2 }, { kPlayerFrameWidth - 3, kPlayerFrameHeight - 3 } })
        EXPECT_TRUE(Near(&pixels[(size_t(corner.second) * kPlayerFrameWidth + size_t(corner.first)) * 4], kGameClearColor)) << corner.first;
    // Cells of each tile at their screen positions.
    const struct
    {
        int32_t row, column;
        GameTile tile;
    } cells[] = { { 0, 0, kGameTileWall }, { kGameMapRows - 1, kGameMapColumns - 1, kGameTileWall }, { 4, kGameMapInnerWallColumn, kGameTileWall },
        { 1, 1, kGameTileFloor }, { kGameMapGapRow, kGameMapInnerWallColumn, kGameTileFloor }, { 15, 30, kGameTileFloor },
        { goal.row, goal.column, kGameTileGoal } };
    // Opposite corners, the inner wall with its gap, and a goal off the centre: a shifted or
    // mirrored map would put some of these colours in the wrong place.
    for (const auto& cell : cells)
    {
        const uint8_t* pixel = PixelAt(pixels, camera, system->WorldPositionFromTileIndex(TileIndex(cell.row, cell.column), true));
        EXPECT_TRUE(Near(pixel, kGameTileColors[cell.tile])) << cell.row << "," << cell.column << ": " << int(pixel[0]) << " " << int(pixel[1]) << " "
                                                            << int(pixel[2]);
    }
    // No atlas border anywhere.
    size_t border = 0;
    // Scans the whole frame, so a border texel bleeding in along any tile edge is found, even
    // where no cell above was sampled.
    for (size_t i = 0; i < pixels.size(); i += 4)
        border += Near(&pixels[i], kGameAtlasBorderColor);
    EXPECT_EQ(0u, border);
    // Sprites over the tiles: their colours at their centres; a clear
    // corner of the player's shows the floor beneath.
    EXPECT_TRUE(Near(PixelAt(pixels, camera, playerAt), kGameSpriteColors[kGameSpritePlayer]));
    EXPECT_TRUE(Near(PixelAt(pixels, camera, enemyAt), kGameSpriteColors[kGameSpriteArmedEnemy]));
    EXPECT_TRUE(Near(PixelAt(pixels, camera, bulletAt), kGameSpriteColors[kGameSpritePlayerBullet]));
    // An offset of 0.45 stays inside the one-unit cell, whose edge is 0.5 from its centre, so the
    // floor expected here is that of the player's own cell.
    EXPECT_TRUE(Near(PixelAt(pixels, camera, playerAt + TE::Vector3(-0.45f, -0.45f, 0.0f)), kGameTileColors[kGameTileFloor]));
}
}
