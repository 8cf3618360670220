#include "tools/DataBuilder/GameLevelVisuals.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

using namespace TileMapKit;

const uint8_t kGameTileColors[kGameTileCount][4] = { { 86, 132, 70, 255 }, { 92, 96, 168, 255 }, { 236, 204, 52, 255 } };
const uint8_t kGameAtlasBorderColor[4] = { 250, 24, 150, 255 };
const uint8_t kGameSpriteColors[kGameSpriteCount][4] = { { 40, 200, 240, 255 }, { 214, 56, 40, 255 }, { 244, 140, 28, 255 }, { 250, 250, 130, 255 },
    { 150, 40, 220, 255 }, { 120, 244, 120, 255 }, { 255, 255, 255, 255 } };
const int32_t kGameSpriteSides[kGameSpriteCount] = { 24, 24, 24, 8, 8, 16, 16 };
const uint8_t kGameClearColor[4] = { 20, 24, 40, 255 };

namespace
{
const char* const kGameTileNames[kGameTileCount] = { "Floor", "Wall", "Goal" };
const char* const kGameSpriteNames[kGameSpriteCount] = { "PlayerSprite", "ArmedEnemySprite", "UnarmedEnemySprite", "PlayerBulletSprite",
    "EnemyBulletSprite", "ItemPickupSprite", "WeaponPowerUpSprite" };
const char kGameAtlasName[] = "GameTiles";

ColorRGBA32 VisualBytes(const uint8_t (&colour)[4])
{
    return ColorRGBA32(colour[0], colour[1], colour[2], colour[3]);
}

template<class T>
Ref<T> VisualScriptOf(Object* object)
{
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object))));
}

// A readable RGBA32 texture of one mip, sampled without filtering, holding
// the pixels (rows from the bottom).
Texture2D* MakeVisualTexture(SampleObjects& objects, const char* name, int32_t width, int32_t height, const std::vector<ColorRGBA32>& pixels)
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
    texture->SetIsReadable(true);
    texture->SetFilterMode(0);
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    return texture;
}

// Tile i's cell starts at column i × kGameAtlasCellPixels; its outermost
// ring of texels is the border.
std::vector<ColorRGBA32> DrawGameAtlas(int32_t width, int32_t height)
{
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
            const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            if (dx * dx + dy * dy <= radius * radius)
                pixels[size_t(y) * size_t(side) + size_t(x)] = VisualBytes(colour);
        }
    return pixels;
}
}

bool GameLevelVisuals::Make()
{
    return MakeSampleBuiltinReferences(m_Objects, builtins) && builtins.spriteMaterial != nullptr && MakeAtlas() && MakeSprites();
}

bool GameLevelVisuals::MakeAtlas()
{
    const int32_t width = kGameTileCount * kGameAtlasCellPixels, height = kGameAtlasCellPixels;
    atlasTexture = MakeVisualTexture(m_Objects, kGameAtlasName, width, height, DrawGameAtlas(width, height));
    if (atlasTexture == nullptr)
        return false;
    atlasMaterial = static_cast<Material*>(m_Objects.Keep(Material::CreateMaterial(builtins.spriteShader, 0)));
    if (atlasMaterial == nullptr)
        return false;
    atlasMaterial->SetName(kGameAtlasName);
    atlasMaterial->SetCustomRenderQueue(kGameAtlasRenderQueue);
    // The shader is a stand-in: the texture goes straight into the stored
    // properties.
    atlasMaterial->GetWritableSavedProperties().m_TexEnvs[Varnith::MakeFastPropertyName("_MainTex")].m_Texture = atlasTexture->GetInstanceID();

    tileset = TarvoEngine::ScriptableObject::CreateInstance<Tileset>();
    tileset->set_name(String::NewFromUTF8(kGameAtlasName));
    tileset->columns = kGameTileCount;
    tileset->tileIncrementX = float(kGameAtlasCellPixels) / float(width);
    tileset->tileIncrementY = float(kGameAtlasCellPixels) / float(height);
    tileset->tileUvWidth = float(kGameTilePixels) / float(width);
    tileset->tileUvHeight = float(kGameTilePixels) / float(height);
    tileset->uvOffsetX = 1.0f / float(width);
    tileset->uvOffsetY = 1.0f / float(height);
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
        brush->tileIndex = tile;
        brush->proceduralMode = TilesetBrush::kProcedural;
        brush->isStatic = true;
        brush->tileFlags = tile == kGameTileWall ? TileFlag::kSolid : 0;
        brushes[tile] = brush;
    }
    return true;
}

bool GameLevelVisuals::MakeSprites()
{
    for (int32_t which = 0; which < kGameSpriteCount; ++which)
    {
        const int32_t side = kGameSpriteSides[which];
        Texture2D* texture = MakeVisualTexture(m_Objects, kGameSpriteNames[which], side, side, DrawSpriteDisc(side, kGameSpriteColors[which]));
        Sprite* sprite = texture != nullptr ? m_Objects.Make<Sprite>(TypeRecords::Sprite) : nullptr;
        if (sprite == nullptr)
            return false;
        sprite->SetName(kGameSpriteNames[which]);
        sprite->Initialize(texture, Rectf(0.0f, 0.0f, float(side), float(side)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
            Vector4f(0.0f, 0.0f, 0.0f, 0.0f), kGamePixelsPerUnit);
        spriteTextures[which] = texture;
        sprites[which] = sprite;
    }
    return true;
}

std::function<bool(Object& component)> GameLevelVisuals::SpriteRendererSetUp(GameSprite which) const
{
    const int32_t material = builtins.spriteMaterial != nullptr ? builtins.spriteMaterial->GetInstanceID() : 0;
    const int32_t sprite = sprites[which] != nullptr ? sprites[which]->GetInstanceID() : 0;
    return [material, sprite](Object& component) {
        SpriteRenderer* renderer = dynamic_cast<SpriteRenderer*>(&component);
        if (renderer == nullptr || material == 0 || sprite == 0)
            return false;
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        renderer->SetSprite(PPtr<Sprite>(sprite));
        return true;
    };
}

std::vector<Object*> GameLevelVisuals::Assets() const
{
    std::vector<Object*> assets = { atlasTexture, atlasMaterial };
    for (int32_t which = 0; which < kGameSpriteCount; ++which)
    {
        assets.push_back(spriteTextures[which]);
        assets.push_back(sprites[which]);
    }
    return assets;
}

void GameLevelVisuals::AddBuiltinReferences(SerializedFileWriter& writer) const
{
    AddBuiltinReferencesAsForeignObjects(writer, builtins);
}

void ApplyGameTileVisuals(const Ref<TileSystem>& system, const GameLevelVisuals& visuals, int32_t goalRow, int32_t goalColumn)
{
    // Replacing a brush repaints all its cells in one bulk edit, so each
    // brush the map was painted with is met once; its tiles are all solid
    // or none is.
    for (int32_t row = 0; row < system->get_Rows(); ++row)
        for (int32_t column = 0; column < system->get_Columns(); ++column)
        {
            Ref<TileData> tile = system->GetTileOrNull(row, column);
            if (tile.IsNull() || tile->brush.IsNull())
                continue;
            bool ours = false;
            for (const Ref<TilesetBrush>& brush : visuals.brushes)
                ours = ours || TarvoEngine::Object::op_Equality(tile->brush, brush);
            if (!ours)
                system->ReplaceBrush(tile->brush, visuals.brushes[tile->get_Solid() ? kGameTileWall : kGameTileFloor]);
        }
    if (system->InBounds(goalRow, goalColumn))
        visuals.brushes[kGameTileGoal]->Paint(system, goalRow, goalColumn);
}

void GameLevelVisuals::DrawInThisProcess(Shader& spriteShader)
{
    atlasMaterial->SetShader(&spriteShader);
    builtins.spriteMaterial->SetShader(&spriteShader);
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
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(kGameClearColor[0] / 255.0f, kGameClearColor[1] / 255.0f, kGameClearColor[2] / 255.0f, 1.0f));
    camera->SetOrthographic(true);
    return true;
}

void SetUpGamePixelCamera(const Ref<Camera2DKit::PixelCamera>& pixelCamera)
{
    pixelCamera->referenceWidth = float(kGameReferenceWidth);
    pixelCamera->referenceHeight = float(kGameReferenceHeight);
    pixelCamera->pixelsPerUnit = kGamePixelsPerUnit;
    pixelCamera->scaleMode = Camera2DKit::PixelScaleMode::IntegerFit;
}
