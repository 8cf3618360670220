/*
 * Makes the textures, materials, sprites, brushes, clips and animators that give the game level
 * its look, and hooks them into the level's description. AddGameLevelVisuals is the entry: it runs
 * GameLevelVisuals::Make, queues components whose setup functions carry instance ids, and wraps
 * the level's fill so that repainting and wiring happen once the objects exist. The fill and
 * foreign-object callbacks share ownership of the visuals, which therefore outlast the call. A
 * missing sprite, material or clip travels as id 0 and makes its setup return false later, rather
 * than stopping the build at once.
 */
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/GameLevelXpPopup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "tools/DataBuilder/GameLevelClips.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "tools/DataBuilder/GameLevelHazards.h"
#include "tools/DataBuilder/GameLevelHearts.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelGoal.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "tools/DataBuilder/GameLevelEmberPulse.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelSceneScripts.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

using namespace TileMapKit;

// Indexed by GameTile, in the order of kGameTileNames; a new tile needs an entry in both, and its
// brush takes the same index.
const uint8_t kGameTileColors[kGameTileCount][4] = { { 86, 132, 70, 255 }, { 92, 96, 168, 255 }, { 236, 204, 52, 255 } };
// Fills the ring round each tile, so a sample that strays over a tile's edge shows this colour
// instead of a neighbour's.
const uint8_t kGameAtlasBorderColor[4] = { 250, 24, 150, 255 };
// Colours, sides and names are parallel tables indexed by GameSprite. Entry 7, for example, is the
// stick ring: its side is 64 texels and its name StickRingSprite. An entry inserted in one table
// has to go to the same place in the others.
const uint8_t kGameSpriteColors[kGameSpriteCount][4] = { { 40, 200, 240, 255 }, { 214, 56, 40, 255 }, { 244, 140, 28, 255 }, { 250, 250, 130, 255 },
    { 150, 40, 220, 255 }, { 120, 244, 120, 255 }, { 255, 255, 255, 255 }, { 96, 104, 128, 255 }, { 224, 228, 240, 255 }, { 255, 96, 128, 255 } };
// The touch controls' textures are drawn at half the size they are shown at.
const int32_t kGameSpriteSides[kGameSpriteCount] = { 24, 24, 24, 8, 8, 16, 16, 64, 32, 48 };
const uint8_t kGameClearColor[4] = { 20, 24, 40, 255 };

namespace
{
const char* const kGameTileNames[kGameTileCount] = { "Floor", "Wall", "Goal" };
const char* const kGameSpriteNames[kGameSpriteCount] = { "PlayerSprite", "ArmedEnemySprite", "UnarmedEnemySprite", "PlayerBulletSprite",
    "EnemyBulletSprite", "ItemPickupSprite", "WeaponPowerUpSprite", "StickRingSprite", "StickKnobSprite", "FireButtonSprite" };
const char kGameAtlasName[] = "GameTiles";

ColorRGBA32 VisualBytes(const uint8_t (&colour)[4])
{
    return ColorRGBA32(colour[0], colour[1], colour[2], colour[3]);
}

// Goes from an engine-side scripting object to the typed script reference, by way of the
// ScriptObject that wraps it. The callers in this file that look a behaviour up by name test the
// result for null before using it.
template<class T>
Ref<T> VisualScriptOf(ScriptingObjectPtr object)
{
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(object)));
}

// Fetches the native object's script wrapper first, then leaves the cast to the overload above.
template<class T>
Ref<T> VisualScriptOf(Object* object)
{
    return VisualScriptOf<T>(Scripting::GetScriptingWrapper(object));
}

}

// The texture belongs to objects from the moment it is made, so the failure path returns null
// without deleting anything. The pixels go row by row, width × height of them, into the single mip
// level. They are not applied here: DrawInThisProcess does that for the textures it draws with.
Texture2D* MakeVisualTexture(SampleObjects& objects, const char* name, int32_t width, int32_t height, const std::vector<ColorRGBA32>& pixels, int32_t filterMode)
{
    Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr))
    {
        ErrorString(FormatString("Sample data: the texture %s could not be made.", name).c_str());
        return nullptr;
    }
    // Readability is switched on before the pixels are written.
    texture->SetIsReadable(true);
    texture->SetFilterMode(filterMode);
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    return texture;
}

namespace
{

// Tile i's cell starts at column i × kGameAtlasCellPixels; its outermost
// ring of texels is the border.
std::vector<ColorRGBA32> DrawGameAtlas(int32_t width, int32_t height)
{
    // Everything starts as border; the loops then overwrite only the inside of each cell. Offsets
    // 1 to kGameTilePixels are painted, so offset 0 and what lies past the tile stay border. Tile
    // 2's first painted texel is at column 2 × kGameAtlasCellPixels + 1, row 1.
    std::vector<ColorRGBA32> pixels(size_t(width) * size_t(height), VisualBytes(kGameAtlasBorderColor));
    for (int32_t tile = 0; tile < kGameTileCount; ++tile)
        for (int32_t y = 1; y <= kGameTilePixels; ++y)
            for (int32_t x = 1; x <= kGameTilePixels; ++x)
                pixels[size_t(y) * size_t(width) + size_t(tile * kGameAtlasCellPixels + x)] = VisualBytes(kGameTileColors[tile]);
    return pixels;
}

// A disc of the colour touching the edges, on a transparent ground.
std::vector<ColorRGBA32> DrawSpriteDisc(int32_t side, const uint8_t (&colour)[4])
{
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(0, 0, 0, 0));
    const float radius = float(side) * 0.5f;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            // Distances are measured from texel centres, hence the half. With side 8 the radius is
            // 4: in row 0, dy is -3.5, and column 2 (dx -1.5) gives 2.25 + 12.25 = 14.5, inside
            // 16, while column 1 (dx -2.5) gives 18.5, outside. Row 0 is therefore filled from
            // column 2 to column 5.
            const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            if (dx * dx + dy * dy <= radius * radius)
                pixels[size_t(y) * size_t(side) + size_t(x)] = VisualBytes(colour);
        }
    return pixels;
}
}

// The order matters: the built-in references come first because the atlas and particle materials
// take their shaders from them, and the sprites come before the clips that refer to them. The
// first failing step ends the chain, so after false some members may be unset.
bool GameLevelVisuals::Make()
{
    if (!MakeSampleBuiltinReferences(m_Objects, builtins) || builtins.spriteMaterial == nullptr || !MakeAtlas() || !MakeSprites() || !MakeParticleMaterials())
        return false;
    // The clips hold references to the player's and the armed enemy's sprites, so both must exist
    // by now.
    clips = MakeGameLevelClips(m_Objects, PPtr<Object>(sprites[kGameSpritePlayer]), PPtr<Object>(sprites[kGameSpriteArmedEnemy]));
    return !clips.empty();
}

// Makes the one-row atlas, its material, the tileset that maps tile indices to atlas regions, and
// one brush per tile. The brushes point to the tileset and the tileset to the material and
// texture, so they are made in the reverse order.
bool GameLevelVisuals::MakeAtlas()
{
    const int32_t width = kGameTileCount * kGameAtlasCellPixels, height = kGameAtlasCellPixels;
    atlasTexture = MakeVisualTexture(m_Objects, kGameAtlasName, width, height, DrawGameAtlas(width, height));
    if (atlasTexture == nullptr)
        return false;
    // The floor is lit: the lights near it brighten it.
    atlasMaterial = static_cast<Material*>(m_Objects.Keep(Material::CreateMaterial(builtins.litSpriteShader, 0)));
    if (atlasMaterial == nullptr)
        return false;
    atlasMaterial->SetName(kGameAtlasName);
    // The atlas gets a queue of its own, apart from the kGameSpriteRenderQueue used for the
    // particle materials.
    atlasMaterial->SetCustomRenderQueue(kGameAtlasRenderQueue);
    // The shader is a stand-in: the texture goes straight into the stored
    // properties.
    atlasMaterial->GetWritableSavedProperties().m_TexEnvs[Varnith::MakeFastPropertyName("_MainTex")].m_Texture = atlasTexture->GetInstanceID();

    Ref<Tileset> tileset = TarvoEngine::ScriptableObject::CreateInstance<Tileset>();
    // The native object is kept next to the script reference: GetTileset returns to the script
    // side from it, and Assets lists it for the level.
    tilesetObject = m_Objects.Keep(Bindings::NativeOrNull<Object>(tileset.GetObject()));
    tileset->set_name(String::NewFromUTF8(kGameAtlasName));
    tileset->columns = kGameTileCount;
    // The increments step from cell to cell as fractions of the atlas. With three tiles in one
    // row, X is 1/3 and Y is 1, so tile 2's cell starts at u = 2/3.
    tileset->tileIncrementX = float(kGameAtlasCellPixels) / float(width);
    tileset->tileIncrementY = float(kGameAtlasCellPixels) / float(height);
    // A tile's own share leaves out the border, so it is smaller than the increment.
    tileset->tileUvWidth = float(kGameTilePixels) / float(width);
    tileset->tileUvHeight = float(kGameTilePixels) / float(height);
    // One texel of offset skips the border at the cell's lower edges; tile 1's picture thus starts
    // at u = 1/3 + 1/width.
    tileset->uvOffsetX = 1.0f / float(width);
    tileset->uvOffsetY = 1.0f / float(height);
    // Half a texel of inset puts the outermost samples on the centres of the tile's edge texels,
    // so filtering does not blend the border in.
    tileset->uvInsetX = 0.5f / float(width);
    tileset->uvInsetY = 0.5f / float(height);
    tileset->procedural = true;
    tileset->atlasMaterial = VisualScriptOf<TarvoEngine::Material>(atlasMaterial);
    tileset->atlasTexture = VisualScriptOf<TarvoEngine::Texture>(atlasTexture);
    for (int32_t tile = 0; tile < kGameTileCount; ++tile)
    {
        Ref<TilesetBrush> brush = TarvoEngine::ScriptableObject::CreateInstance<TilesetBrush>();
        brush->set_name(String::NewFromUTF8(kGameTileNames[tile]));
        brush->tileset = tileset;
        // The index picks both the atlas cell and the slot in brushObjects, so GetBrush(tile)
        // yields the brush that shows that tile.
        brush->tileIndex = tile;
        brush->proceduralMode = TilesetBrush::kProcedural;
        brush->isStatic = true;
        // Only the wall is solid. ApplyGameTileVisuals relies on this when it gives solid cells
        // the wall brush and the others the floor: the map keeps its collision while its look
        // changes.
        brush->tileFlags = tile == kGameTileWall ? TileFlag::kSolid : 0;
        brushObjects[tile] = m_Objects.Keep(Bindings::NativeOrNull<Object>(brush.GetObject()));
    }
    return tilesetObject != nullptr;
}

Ref<Tileset> GameLevelVisuals::GetTileset() const
{
    return VisualScriptOf<TileMapKit::Tileset>(tilesetObject);
}

Ref<TilesetBrush> GameLevelVisuals::GetBrush(GameTile tile) const
{
    return VisualScriptOf<TilesetBrush>(brushObjects[tile]);
}

// The texture comes back through the reference even when the sprite could not be made, and is null
// when the texture itself failed.
Sprite* GameLevelVisuals::MakeDiscSprite(const char* name, int32_t side, const uint8_t (&colour)[4], Texture2D*& texture)
{
    texture = MakeVisualTexture(m_Objects, name, side, side, DrawSpriteDisc(side, colour));
    Sprite* sprite = texture != nullptr ? m_Objects.Make<Sprite>(TypeRecords::Sprite) : nullptr;
    if (sprite == nullptr)
        return nullptr;
    sprite->SetName(name);
    // The sprite covers the whole texture and pivots on its middle, so it is centred on its
    // object. It measures side / kGamePixelsPerUnit world units.
    sprite->Initialize(texture, Rectf(0.0f, 0.0f, float(side), float(side)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
        Vector4f(0.0f, 0.0f, 0.0f, 0.0f), kGamePixelsPerUnit);
    return sprite;
}

// Makes the still sprites first, then the actors' frames, and last the animators that show those
// frames. The goal's and the HUD's animators take no frames from here.
bool GameLevelVisuals::MakeSprites()
{
    for (int32_t which = 0; which < kGameSpriteCount; ++which)
        if ((sprites[which] = MakeDiscSprite(kGameSpriteNames[which], kGameSpriteSides[which], kGameSpriteColors[which], spriteTextures[which])) == nullptr)
            return false;
    // The actors' frames are as large as their sprites.
    const auto framesOf = [this](GameSprite like, const char* const (&names)[kGameActorFrameCount], const uint8_t (&colours)[kGameActorFrameCount][4],
                              Sprite* (&frames)[kGameActorFrameCount]) {
        // MakeGameActorFrames gets a callback that makes one frame from a name and a colour; the
        // side comes from the sprite the actor otherwise shows, so changing frames does not change
        // its size.
        return MakeGameActorFrames(
            [this, like](const char* name, const uint8_t (&colour)[4]) {
                Texture2D* texture = nullptr;
                Sprite* sprite = MakeDiscSprite(name, kGameSpriteSides[like], colour, texture);
                // Frames have no texture member of their own, so both objects are recorded here;
                // otherwise Assets would not list them.
                frameAssets.insert(frameAssets.end(), { texture, sprite });
                return sprite;
            },
            names, colours, frames);
    };
    if (!framesOf(kGameSpritePlayer, kGamePlayerFrameNames, kGamePlayerFrameColors, playerFrames) ||
        !framesOf(kGameSpriteArmedEnemy, kGameEnemyFrameNames, kGameEnemyFrameColors, enemyFrames))
        return false;
    // Both enemies share one set of frames but get an animator each. The slots 0, 1 and 2 must
    // match the order of the animated names in AddGameLevelVisuals, which picks controllers by
    // index.
    return MakeGameActorAnimator(m_Objects, kGamePlayerCharacterName, playerFrames, false, actorAnimators[0]) &&
        MakeGameActorAnimator(m_Objects, kGameArmedEnemyName, enemyFrames, true, actorAnimators[1]) &&
        MakeGameActorAnimator(m_Objects, kGameWalledEnemyName, enemyFrames, true, actorAnimators[2]) && MakeGameGoalAnimator(m_Objects, goalAnimator) &&
        MakeGameHudAnimator(m_Objects, hudAnimator);
}

// The pixels must form a square of side × side. For the star and ember sheets the caller passes
// twice the tile's side, because such a sheet is two tiles wide and two high.
Material* GameLevelVisuals::MakeParticleMaterial(const char* textureName, const char* materialName, int32_t side, const std::vector<ColorRGBA32>& pixels,
    Texture2D*& texture)
{
    texture = MakeVisualTexture(m_Objects, textureName, side, side, pixels);
    Material* material = texture != nullptr ? static_cast<Material*>(m_Objects.Keep(Material::CreateMaterial(builtins.spriteShader, 0))) : nullptr;
    if (material == nullptr)
        return nullptr;
    // Replaces the filter mode that MakeVisualTexture has just set.
    texture->SetFilterMode(1);
    material->SetName(materialName);
    material->SetCustomRenderQueue(kGameSpriteRenderQueue);
    // The property stores the texture's instance id, not a pointer, so the texture has to exist
    // before the material is completed.
    material->GetWritableSavedProperties().m_TexEnvs[Varnith::MakeFastPropertyName("_MainTex")].m_Texture = texture->GetInstanceID();
    return material;
}

bool GameLevelVisuals::MakeParticleMaterials()
{
    // All six assets are attempted before any is checked, so one failure does not keep the others
    // from being made, but it still fails Make.
    particleMaterial = MakeParticleMaterial("SparkTexture", "Sparks", kGameSparkTextureSide, DrawSoftDisc(kGameSparkTextureSide), particleTexture);
    starMaterial = MakeParticleMaterial("StarSheet", "Stars", kGameSparkleTileSide * 2, DrawStarSheet(kGameSparkleTileSide), starTexture);
    emberMaterial = MakeParticleMaterial("EmberSheet", "Embers", kGameEmberTileSide * 2, DrawEmberSheet(kGameEmberTileSide), emberTexture);
    trailMaterial = MakeParticleMaterial("TrailStripe", "Trails", kGameSparkTextureSide, DrawTrailStripe(kGameSparkTextureSide), trailTexture);
    gemMesh = MakeGemMesh(m_Objects);
    embersPulse = MakeGameEmbersPulse(m_Objects, embersPulseAssets);
    return particleMaterial != nullptr && starMaterial != nullptr && emberMaterial != nullptr && trailMaterial != nullptr && gemMesh != nullptr &&
        embersPulse != nullptr;
}

// Turns the sprite and material into ids now, so the returned function does not need this object
// when it runs. A missing one becomes 0.
std::function<bool(Object& component)> GameLevelVisuals::SpriteRendererSetUp(GameSprite which) const
{
    const int32_t material = builtins.spriteMaterial != nullptr ? builtins.spriteMaterial->GetInstanceID() : 0;
    const int32_t sprite = sprites[which] != nullptr ? sprites[which]->GetInstanceID() : 0;
    // The pickup bobs through the goal's rising embers and sparkle, which
    // share its queue, shader and depth: only its sorting order decides
    // that it is drawn over them, whatever the assets' ids.
    const int16_t order = which == kGameSpriteItemPickup ? kGamePickupSortingOrder : 0;
    return GameSpriteRendererSetUp(material, sprite, order);
}

std::function<bool(Object& component)> GameSpriteRendererSetUp(int32_t material, int32_t sprite, int16_t order)
{
    return [material, sprite, order](Object& component) {
        SpriteRenderer* renderer = dynamic_cast<SpriteRenderer*>(&component);
        // Id 0 stands for an asset that was not made; the failure shows here, when the component
        // is set up, and not where the asset was lost.
        if (renderer == nullptr || material == 0 || sprite == 0)
            return false;
        // The renderer is given its one material slot before slot 0 is filled.
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        renderer->SetSprite(PPtr<Sprite>(sprite));
        renderer->SetSortingOrder(order);
        return true;
    };
}

// Looks the clips up by name and keeps the caller's order, which matters because the first one
// becomes the default.
std::function<bool(Object& component)> GameLevelVisuals::AnimationSetUp(std::vector<const char*> clipNames, int32_t cullingType) const
{
    std::vector<int32_t> named;
    for (const char* clipName : clipNames)
    {
        int32_t clip = 0;
        // The search does not stop at a match, so of two clips with one name the later wins. A
        // name that matches none leaves 0, which LegacyAnimationSetUp refuses.
        for (const Object* made : clips)
            if (strcmp(made->GetName(), clipName) == 0)
                clip = made->GetInstanceID();
        named.push_back(clip);
    }
    return LegacyAnimationSetUp(named, cullingType);
}

std::function<bool(Object& component)> LegacyAnimationSetUp(std::vector<int32_t> clips, int32_t cullingType)
{
    return [clips, cullingType](Object& component) {
        Animation* animation = dynamic_cast<Animation*>(&component);
        // A single missing clip rejects the whole list, and so does an empty list, which also
        // keeps front() below valid.
        if (animation == nullptr || clips.empty() || std::count(clips.begin(), clips.end(), 0) != 0)
            return false;
        // The first clip is the one that plays by itself, and it is in the list as well. For an
        // enemy's idle, walk and shoot, idle becomes the default and the list holds all three. The
        // list is appended to, so the setup expects a component without clips.
        animation->m_Animation = PPtr<AnimationClip>(clips.front());
        for (int32_t clip : clips)
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        animation->m_PlayAutomatically = true;
        animation->m_WrapMode = kGameLoopWrapMode;
        animation->m_CullingType = cullingType;
        return true;
    };
}

// Gathers what the level has to store as its own assets. The built-in references are not among
// them; AddBuiltinReferences passes those to the writer as foreign objects. An asset added to this
// class must be listed here too, or the level's asset list lacks it.
std::vector<Object*> GameLevelVisuals::Assets() const
{
    std::vector<Object*> assets = { atlasTexture, atlasMaterial, tilesetObject, particleTexture, particleMaterial, starTexture, starMaterial, emberTexture, emberMaterial,
        trailTexture, trailMaterial, gemMesh };
    assets.insert(assets.end(), brushObjects, brushObjects + kGameTileCount);
    for (int32_t which = 0; which < kGameSpriteCount; ++which)
    {
        assets.push_back(spriteTextures[which]);
        assets.push_back(sprites[which]);
    }
    assets.insert(assets.end(), clips.begin(), clips.end());
    assets.insert(assets.end(), frameAssets.begin(), frameAssets.end());
    // Each animator brings the objects that were made along with it, so they are taken from its
    // own list.
    for (const GameActorAnimator* animator : { &actorAnimators[0], &actorAnimators[1], &actorAnimators[2], &goalAnimator, &hudAnimator })
        assets.insert(assets.end(), animator->assets.begin(), animator->assets.end());
    assets.insert(assets.end(), embersPulseAssets.begin(), embersPulseAssets.end());
    return assets;
}

void GameLevelVisuals::AddBuiltinReferences(SerializedFileWriter& writer) const
{
    AddBuiltinReferencesAsForeignObjects(writer, builtins);
}

// Swaps the map's original brushes for the visuals' floor and wall, then paints the goal's
// rectangle, whose first and last indices are both included. The first index must not exceed the
// last on either axis, or nothing is painted.
void ApplyGameTileVisuals(const Ref<TileSystem>& system, const GameLevelVisuals& visuals, TileIndex goalFirst, TileIndex goalLast)
{
    // Replacing a brush repaints all its cells in one bulk edit, so each
    // brush the map was painted with is met once; its tiles are all solid
    // or none is.
    for (int32_t row = 0; row < system->get_Rows(); ++row)
        for (int32_t column = 0; column < system->get_Columns(); ++column)
        {
            // An empty cell, or a tile without a brush, stays as it is.
            Ref<TileData> tile = system->GetTileOrNull(row, column);
            if (tile.IsNull() || tile->brush.IsNull())
                continue;
            bool ours = false;
            // Cells already carrying one of the new brushes are skipped. Once a brush has been
            // replaced its other cells fall under this test, and so does a map that was repainted
            // before.
            for (int32_t kind = 0; kind < kGameTileCount; ++kind)
                ours = ours || TarvoEngine::Object::op_Equality(tile->brush, visuals.GetBrush(GameTile(kind)));
            if (!ours)
                system->ReplaceBrush(tile->brush, visuals.GetBrush(tile->get_Solid() ? kGameTileWall : kGameTileFloor));
        }
    // The goal goes on top of the floor or wall chosen above. Cells outside the map are passed
    // over, so a goal that overlaps the edge is cut off there.
    for (int32_t row = goalFirst.row; row <= goalLast.row; ++row)
        for (int32_t column = goalFirst.column; column <= goalLast.column; ++column)
            if (system->InBounds(row, column))
                visuals.GetBrush(kGameTileGoal)->Paint(system, row, column);
}

namespace
{
const char kTileSystemClassName[] = "TileMapKit.TileSystem";
const char kPixelCameraClassName[] = "Camera2DKit.PixelCamera";

// The map repainted (the goal's rectangle in the goal tile), its chunk
// meshes to be built at start, and the pixel camera set up.
// The goal triggers the animator on its object when completed, the level
// manager the HUD's when the game is over or won.
bool FillGameFlowAnimators(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::LevelGoal> goal = BehaviourOf<TarvoGame::LevelGoal>(contents, kGameGoalName, "TarvoGame.LevelGoal");
    Ref<TarvoGame::LevelManager> manager = BehaviourOf<TarvoGame::LevelManager>(contents, GameTexts::kLevelManagerObjectName, "TarvoGame.LevelManager");
    Ref<TarvoEngine::Animator> goalAnimator = ComponentOf<TarvoEngine::Animator>(contents, kGameGoalName, TypeRecords::Animator);
    Ref<TarvoEngine::Animator> hudAnimator = ComponentOf<TarvoEngine::Animator>(contents, kGameHudName, TypeRecords::Animator);
    if (goal == nullptr || manager == nullptr || goalAnimator == nullptr || hudAnimator == nullptr)
        return false;
    // Nothing is wired until both scripts and both animators are found. The manager's game-over
    // and win fields share the HUD's one animator.
    goal->animateOnComplete = true;
    goal->goalAnimator = goalAnimator;
    manager->gameOverAnimator = hudAnimator;
    manager->winAnimator = hudAnimator;
    return true;
}

// Runs when the level's objects exist. It needs the tile map, the goal and the pixel camera, and
// through its last step the touch sticks and fire button as well: a level without them fails the
// fill.
bool FillGameLevelVisuals(const ScriptedLevelContents& contents, const GameLevelVisuals& visuals)
{
    Ref<TileSystem> system = VisualScriptOf<TileSystem>(contents.FindBehaviour(GameTexts::kTileMapObjectName, kTileSystemClassName));
    GameObject* goal = contents.FindGameObject(kGameGoalName);
    Ref<Camera2DKit::PixelCamera> pixelCamera = VisualScriptOf<Camera2DKit::PixelCamera>(contents.FindBehaviour(kGameCameraName, kPixelCameraClassName));
    if (system.IsNull() || goal == nullptr || pixelCamera.IsNull())
        return false;
    const Vector3f centre = goal->FindTransform()->GetPosition();
    // Taking half a unit off each side puts the corners in the middle of the outermost cells
    // instead of on their edges, where rounding could pick a neighbour. With unit cells and a goal
    // 3 wide, half is 1, so the corners lie one cell to either side of the centre and three
    // columns are covered.
    const TarvoEngine::Vector3 half(kGameGoalSize.x * 0.5f - 0.5f, kGameGoalSize.y * 0.5f - 0.5f, 0.0f);
    const TarvoEngine::Vector3 at(centre.x, centre.y, centre.z);
    // Rows need not run the same way as world y, so the two corners are sorted by row and column
    // before they are passed on.
    const TileIndex a = system->ClosestTileIndexFromWorld(at - half), b = system->ClosestTileIndexFromWorld(at + half);
    ApplyGameTileVisuals(system, visuals, TileIndex(std::min(a.row, b.row), std::min(a.column, b.column)),
        TileIndex(std::max(a.row, b.row), std::max(a.column, b.column)));
    Ref<Array<Ref<Chunk>>> chunks = system->get_Chunks();
    // This follows the repaint, so it sees the chunks as the new brushes left them. Empty chunk
    // slots and chunks without a procedural mesh are skipped.
    for (int32_t i = 0; !chunks.IsNull() && i < chunks->GetLength(); ++i)
        if (Ref<Chunk> chunk = (*chunks)[i]; TarvoEngine::Object::op_Implicit(chunk) && chunk->HasProceduralMesh())
            chunk->GetProceduralMesh(false)->isBuilt = false;
    SetUpGamePixelCamera(pixelCamera);
    return FillGameFlowAnimators(contents) && FillGameTouchRigLooks(contents, VisualScriptOf<TarvoEngine::Sprite>(visuals.sprites[kGameSpriteStickRing]),
        VisualScriptOf<TarvoEngine::Sprite>(visuals.sprites[kGameSpriteStickKnob]), VisualScriptOf<TarvoEngine::Sprite>(visuals.sprites[kGameSpriteFireButton]));
}
}

// Adds everything visual to the level and returns the built-in font's instance id, or 0 when there
// is none. Call it after the game camera's component has been queued and any earlier fill
// installed, since it wraps what it finds.
int32_t AddGameLevelVisuals(ScriptedLevel& level)
{
    std::shared_ptr<GameLevelVisuals> visuals = std::make_shared<GameLevelVisuals>();
    // A failure is only logged here and the components are still queued; the fill below then
    // returns false because of made.
    const bool made = visuals->Make();
    if (!made)
        ErrorString("Sample data: the game level's visuals could not be made.");
    // The chunks' procedural meshes are behaviours too, and so are the
    // enemies' idle behaviours.
    for (const char* className : { "TileMapKit.Tileset", "TileMapKit.TilesetBrush", "TileMapKit.ChunkMesh", "TarvoGame.RandomAnimatorFloat" })
        level.orders.push_back({ className, 0 });
    // Actors and the pickup carry their renderer on a separate body object. Some sprites serve
    // twice: the walled enemy looks like the armed one, the ring's spark like the player's bullet,
    // and the speed boost like the weapon power-up.
    const struct
    {
        const char* object;
        GameSprite sprite;
    } renderers[] = { { GameActorBodyName(kGamePlayerCharacterName), kGameSpritePlayer }, { GameActorBodyName(kGameArmedEnemyName), kGameSpriteArmedEnemy },
        { GameActorBodyName(kGameWalledEnemyName), kGameSpriteArmedEnemy }, { kGameLookoutName, kGameSpriteUnarmedEnemy }, { kGamePlayerBulletName, kGameSpritePlayerBullet },
        { kGameEnemyBulletName, kGameSpriteEnemyBullet }, { kGamePickupBodyName, kGameSpriteItemPickup }, { kGamePowerUpName, kGameSpriteWeaponPowerUp },
        { kGameRingSparkName, kGameSpritePlayerBullet }, { kGameSpeedBoostName, kGameSpriteWeaponPowerUp } };
    for (const auto& entry : renderers)
        level.components.push_back({ entry.object, &TypeRecords::SpriteRenderer, visuals->SpriteRendererSetUp(entry.sprite) });
    // The pickup bobs while its body's sprite is in view; the goal spins
    // always.
    level.components.push_back({ kGamePickupName, &TypeRecords::Animation, visuals->AnimationSetUp({ kGamePickupBobClipName }, kCullByRendererVisibility) });
    level.components.push_back({ kGameGoalName, &TypeRecords::Animation, visuals->AnimationSetUp({ kGameGoalSpinClipName }, kCullAlways) });
    // The actors' animators show their bodies' frames: idle, walking,
    // firing; off screen the enemies' keep their state but write nothing.
    const char* const animated[] = { kGamePlayerCharacterName, kGameArmedEnemyName, kGameWalledEnemyName };
    // The index ties the name to its controller: 0 is the player, 1 the armed enemy and 2 the
    // walled one. These animators sit on the actors themselves, while the legacy animations below
    // go on their bodies.
    for (size_t i = 0; i < std::size(animated); ++i)
        level.components.push_back({ animated[i], &TypeRecords::Animator,
            GameAnimatorSetUp(visuals->actorAnimators[i].controller, i == 0 ? Animator::kCullingAlwaysAnimate : Animator::kCullingUpdateTransforms) });
    // The goal swells once completed; the HUD's hearts drop when the game
    // is over, its items' column swells when the level is won.
    level.components.push_back({ kGameGoalName, &TypeRecords::Animator, GameAnimatorSetUp(visuals->goalAnimator.controller, Animator::kCullingAlwaysAnimate) });
    level.components.push_back({ kGameHudName, &TypeRecords::Animator, GameAnimatorSetUp(visuals->hudAnimator.controller, Animator::kCullingAlwaysAnimate) });
    // The actors' bodies idle until their scripts cross-fade to another of
    // their clips.
    level.components.push_back({ GameActorBodyName(kGamePlayerCharacterName), &TypeRecords::Animation,
        visuals->AnimationSetUp({ GameTexts::kIdleClipName, GameTexts::kRunClipName, GameTexts::kFastRunClipName, GameTexts::kStandingFireClipName },
            kCullAlways) });
    for (const char* enemy : { kGameArmedEnemyName, kGameWalledEnemyName })
        level.components.push_back({ GameActorBodyName(enemy), &TypeRecords::Animation,
            visuals->AnimationSetUp({ GameTexts::kIdleClipName, GameTexts::kWalkClipName, GameTexts::kShootClipName }, kCullAlways) });
    // Passes on a missing asset as id 0 instead of reading through a null pointer.
    const auto idOf = [](const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; };
    AddGameParticleEffects(level, GameParticleMaterials{ idOf(visuals->particleMaterial), idOf(visuals->starMaterial), idOf(visuals->emberMaterial),
                                      idOf(visuals->trailMaterial), idOf(visuals->gemMesh), idOf(visuals->embersPulse) });
    AddGameXpPopup(level, visuals->builtins.fontMaterial != nullptr ? visuals->builtins.fontMaterial->GetInstanceID() : 0);
    // Wraps the setup the camera already has, so the look is applied after it and only if it
    // succeeds. Only components already in the list are reached.
    for (ScriptedLevelComponent& component : level.components)
        if (component.type == &TypeRecords::Camera && strcmp(component.object, kGameCameraName) == 0)
        {
            std::function<bool(Object&)> previous = component.configure;
            component.configure = [previous](Object& camera) { return (!previous || previous(camera)) && SetUpGameCamera(camera); };
        }
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    // Tests made first, then runs the earlier fill before the visuals look for their objects. The
    // first false ends the chain. The captured shared pointer keeps the visuals alive until the
    // level is done with this function.
    level.fill = [previous, visuals, made](const ScriptedLevelContents& contents) {
        return made && (!previous || previous(contents)) && FillGameLevelVisuals(contents, *visuals) && FillGameXpPopup(contents);
    };
    // This assigns instead of appending, so anything else that adds to level.assets has to come
    // afterwards.
    if (made)
        level.assets = visuals->Assets();
    AddGameLevelHearts(level, idOf(visuals->builtins.spriteMaterial));
    level.addForeignObjects = [visuals](SerializedFileWriter& writer) { visuals->AddBuiltinReferences(writer); };
    return visuals->builtins.font != nullptr ? visuals->builtins.font->GetInstanceID() : 0;
}

// Prepares the tiles, sparks and still sprites for drawing with a real shader in the running
// process. Call it only after Make has succeeded, as the members are used without a null check.
void GameLevelVisuals::DrawInThisProcess(Shader& spriteShader)
{
    atlasMaterial->SetShader(&spriteShader);
    particleMaterial->SetShader(&spriteShader);
    // SetPixels32 filled only the texture's copy in memory; Apply sends it to the graphics device.
    particleTexture->Apply(false, false);
    builtins.spriteMaterial->SetShader(&spriteShader);
    // The built-in sprite material is not made here, so it gets the sprites' queue now; the
    // particle material had it from the start.
    builtins.spriteMaterial->SetCustomRenderQueue(kGameSpriteRenderQueue);
    atlasTexture->Apply(false, false);
    for (Texture2D* texture : spriteTextures)
        texture->Apply(false, false);
}

bool SetUpGameCamera(Object& object)
{
    Camera* camera = dynamic_cast<Camera*>(&object);
    if (camera == nullptr)
        return false;
    // The render settings' skybox draws the background; the colour is what
    // the camera clears to without one.
    camera->SetClearFlags(kCameraClearSkybox);
    // Bytes become fractions of 255, so 20, 24, 40 gives about 0.078, 0.094, 0.157. Alpha is fixed
    // at 1 and the table's fourth byte is not read.
    camera->SetBackgroundColor(ColorRGBAf(kGameClearColor[0] / 255.0f, kGameClearColor[1] / 255.0f, kGameClearColor[2] / 255.0f, 1.0f));
    camera->SetOrthographic(true);
    return true;
}

// The reference is used unchecked; FillGameLevelVisuals tests it for null beforehand.
void SetUpGamePixelCamera(const Ref<Camera2DKit::PixelCamera>& pixelCamera)
{
    pixelCamera->referenceWidth = float(kGameReferenceWidth);
    pixelCamera->referenceHeight = float(kGameReferenceHeight);
    // The same scale as in MakeDiscSprite, so one texel of a sprite matches one pixel of the
    // reference picture.
    pixelCamera->pixelsPerUnit = kGamePixelsPerUnit;
    pixelCamera->scaleMode = Camera2DKit::PixelScaleMode::IntegerFit;
}
