#pragma once
// What makes the game level visible, of the builder's own drawing:
// - the tileset atlas: one row of tiles (floor, wall, goal), each a solid
//   colour of kGameTilePixels square inside a one-texel border of
//   kGameAtlasBorderColor, read without filtering or mip maps; a tileset
//   whose metrics place each tile inside its border (half a texel inset),
//   its atlas material on the built-in sprite shader, and one static
//   procedural tileset brush per tile (the wall's solid), so the chunk
//   meshes draw the map;
// - a small texture and sprite for each actor, bullet and pickup, and for
//   the touch controls' stick ring, stick knob and fire button: a disc of
//   its colour on a transparent ground (the centre is the colour, the
//   corners show what lies beneath);
// - the camera's clear colour and the pixel camera at the game's reference
//   resolution, where one atlas texel is one screen pixel.
// The engine objects are made once and live with the visuals; references
// to the built-in sprite shader and material go through the visuals'
// stand-ins, which a writer of these objects adds as foreign objects.
// Tools and tests only; the tile kit's and the pixel camera's script
// classes are registered.
#include <cstdint>
#include <functional>
#include <vector>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Kits/TileMap/TileIndex.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/ScriptedData.h"

// The pickup's sprite sorts after the level's other sprites and particles.
constexpr int16_t kGamePickupSortingOrder = 1;

class AnimatorController;
class Camera;
class Mesh;
class Sprite;
class Texture2D;

namespace TileMapKit
{
    class Brush;
    class Tileset;
    class TilesetBrush;
    class TileSystem;
}
namespace Camera2DKit
{
    class PixelCamera;
}

enum GameTile : int32_t
{
    kGameTileFloor,
    kGameTileWall,
    kGameTileGoal,
    kGameTileCount
};

enum GameSprite : int32_t
{
    kGameSpritePlayer,
    kGameSpriteArmedEnemy,
    kGameSpriteUnarmedEnemy,
    kGameSpritePlayerBullet,
    kGameSpriteEnemyBullet,
    kGameSpriteItemPickup,
    kGameSpriteWeaponPowerUp,
    // The touch controls' looks.
    kGameSpriteStickRing,
    kGameSpriteStickKnob,
    kGameSpriteFireButton,
    kGameSpriteCount
};

// The reference resolution the pixel camera lays out the view for, and the
// art density: one unit cell is kGameTilePixels texels and as many pixels.
constexpr int32_t kGameReferenceWidth = 1136;
constexpr int32_t kGameReferenceHeight = 640;
constexpr int32_t kGameTilePixels = 24;
constexpr float kGamePixelsPerUnit = float(kGameTilePixels);
// One tile's square in the atlas with its border on each side.
constexpr int32_t kGameAtlasCellPixels = kGameTilePixels + 2;

// RGBA bytes.
extern const uint8_t kGameTileColors[kGameTileCount][4];
extern const uint8_t kGameAtlasBorderColor[4];
extern const uint8_t kGameSpriteColors[kGameSpriteCount][4];
// The side of each sprite's texture in texels (at kGamePixelsPerUnit).
extern const int32_t kGameSpriteSides[kGameSpriteCount];
extern const uint8_t kGameClearColor[4];
// The atlas draws after the skybox (it writes no depth the sky could test
// against), below every sprite.
constexpr int32_t kGameAtlasRenderQueue = 2900;
// The default sprite material's queue.
constexpr int32_t kGameSpriteRenderQueue = 3000;

// A readable RGBA32 texture of one mip holding the pixels (rows from the
// bottom), sampled without filtering unless filterMode says otherwise; null,
// logged, when it cannot be made.
Texture2D* MakeVisualTexture(SampleObjects& objects, const char* name, int32_t width, int32_t height, const std::vector<ColorRGBA32>& pixels,
    int32_t filterMode = 0);

// Sets up a SpriteRenderer component to draw the sprite with the material
// (instance ids) at the sorting order; fails when either is 0.
std::function<bool(Object& component)> GameSpriteRendererSetUp(int32_t material, int32_t sprite, int16_t order = 0);

// Sets up an Animation component with the clips (instance IDs), the first
// played on waking, looping, with the culling type; fails when a clip is
// missing (0).
std::function<bool(Object& component)> LegacyAnimationSetUp(std::vector<int32_t> clips, int32_t cullingType);

class GameLevelVisuals
{
public:
    GameLevelVisuals() = default;
    GameLevelVisuals(const GameLevelVisuals&) = delete;
    GameLevelVisuals& operator=(const GameLevelVisuals&) = delete;

    // Draws and makes everything; false, logged, when an object cannot be
    // made (a class not registered).
    bool Make();

    // Sets up a SpriteRenderer component to draw the sprite with the
    // built-in default sprite material; for ScriptedLevelComponent.
    std::function<bool(Object& component)> SpriteRendererSetUp(GameSprite sprite) const;
    // LegacyAnimationSetUp with the named clips of `clips`.
    std::function<bool(Object& component)> AnimationSetUp(std::vector<const char*> clipNames, int32_t cullingType) const;

    // The objects a writer stores with the level (textures, sprites, the
    // atlas material, the tileset, the brushes and the clips), in a fixed
    // order.
    std::vector<Object*> Assets() const;
    // References to the built-in sprite shader and material become
    // references into the built-in resources file.
    void AddBuiltinReferences(SerializedFileWriter& writer) const;
    // For drawing in this process (tests, benchmarks): the loaded sprite
    // shader under the atlas material and the default sprite material's
    // stand-in (queue 3000), as loading the data gives them, and every
    // texture uploaded.
    void DrawInThisProcess(Shader& spriteShader);

    // The tileset, and one static procedural brush per tile (the wall's
    // tiles solid), as script references.
    Ref<TileMapKit::Tileset> GetTileset() const;
    Ref<TileMapKit::TilesetBrush> GetBrush(GameTile tile) const;

    Texture2D* atlasTexture = nullptr;
    Material* atlasMaterial = nullptr;
    // The script assets' engine objects: the visuals may live anywhere.
    Object* tilesetObject = nullptr;
    Object* brushObjects[kGameTileCount] = {};
    Texture2D* spriteTextures[kGameSpriteCount] = {};
    Sprite* sprites[kGameSpriteCount] = {};
    // GameLevelClipDescriptions' clips, in its order.
    std::vector<Object*> clips;
    // The actors' frames (with their textures, in frameAssets), and the
    // pose clips and controllers of the player, the armed enemy and the
    // walled enemy.
    Sprite* playerFrames[kGameActorFrameCount] = {};
    Sprite* enemyFrames[kGameActorFrameCount] = {};
    std::vector<Object*> frameAssets;
    GameActorAnimator actorAnimators[3];
    // The goal's animator, and the HUD's, which the level manager triggers.
    GameActorAnimator goalAnimator;
    GameActorAnimator hudAnimator;
    // The effects' sparks: a soft disc under the sprite shader.
    Texture2D* particleTexture = nullptr;
    Material* particleMaterial = nullptr;
    // The goal sparkle's 2 × 2 sheet of stars under the sprite shader.
    Texture2D* starTexture = nullptr;
    Material* starMaterial = nullptr;
    // The embers' 2 × 2 sheet of discs under the sprite shader.
    Texture2D* emberTexture = nullptr;
    Material* emberMaterial = nullptr;
    // The particle trails' stripe under the sprite shader.
    Texture2D* trailTexture = nullptr;
    Material* trailMaterial = nullptr;
    // The crystals' mesh.
    Mesh* gemMesh = nullptr;
    // The embers' pulse: its controller, and it with its clip.
    AnimatorController* embersPulse = nullptr;
    std::vector<Object*> embersPulseAssets;
    SampleBuiltinReferences builtins;

private:
    bool MakeAtlas();
    // A disc of the colour on a texture of side texels, both kept.
    Sprite* MakeDiscSprite(const char* name, int32_t side, const uint8_t (&colour)[4], Texture2D*& texture);
    bool MakeSprites();
    bool MakeParticleMaterials();
    Material* MakeParticleMaterial(const char* textureName, const char* materialName, int32_t side, const std::vector<ColorRGBA32>& pixels, Texture2D*& texture);

    SampleObjects m_Objects;
};

// Repaints every painted cell of the system with the visuals' floor brush,
// or its wall brush where the cell is solid (flags and colliders stay as
// they are: merged colliders are the system's own children), then the
// cells of the goal's rectangle (first to last, inclusive; the part inside
// the map) with the goal brush. The map's brushes paint all-solid or
// all-open cells, as the game's map does.
void ApplyGameTileVisuals(const Ref<TileMapKit::TileSystem>& system, const GameLevelVisuals& visuals, TileMapKit::TileIndex goalFirst,
    TileMapKit::TileIndex goalLast);

// Gives the game level its looks, as the last step of its declaration: the
// visuals' objects as the level's assets (with the built-in references),
// the tileset and brush classes' script assets, a sprite renderer on the
// player character, both enemies (the prefab and the walled one), the
// lookout, both bullets, the pickup's body and the power-up, the pickup's
// bob and the goal's spin as Animation components, the camera's clear
// colour, and in the fill (after the level's own) the map repainted with
// the tile brushes (the goal's cells in the goal tile), its chunk meshes
// left to be built when the player starts (their meshes are not stored),
// the pixel camera's settings and the touch rig's looks. A build fails, logged, when the visuals
// cannot be made or an object is missing. Returns the instance id of the
// built-in font's stand-in (0 without the built-in resources).
int32_t AddGameLevelVisuals(ScriptedLevel& level);

// The camera is orthographic and draws the render settings' skybox (the
// builtin sky in kGameClearColor) behind the level.
bool SetUpGameCamera(Object& camera);
// The pixel camera lays the view out for the reference resolution at
// kGamePixelsPerUnit, fitted by whole multiples.
void SetUpGamePixelCamera(const Ref<Camera2DKit::PixelCamera>& pixelCamera);
