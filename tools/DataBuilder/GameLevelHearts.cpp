/*
 * Draws a bright and a dimmed heart in code, makes a sprite of each and adds a row of renderers
 * that start with the bright one. AddGameLevelHearts makes the sprites at once, because the
 * renderers need the full heart's instance id and the level needs the assets; the health meter's
 * references wait for the level's fill. The sprite set is shared with that fill and lives as long
 * as it does. If making fails, the row is still added but the fill returns false.
 */
#include "tools/DataBuilder/GameLevelHearts.h"

#include <memory>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

// The camera's size is half its view's height, so minus the size is the bottom edge: a size of 5
// would put the row at -4.5.
const Vector3f kGameHeartsRowPosition(0.0f, 0.5f - kGameTouchCameraSize, 0.0f);
const ColorRGBA32 kGameHeartFullColour(232, 48, 72, 255);
const ColorRGBA32 kGameHeartEmptyColour(88, 56, 72, 255);

namespace
{
// The names must match kGameHeartCount: a smaller count does not compile, a larger one leaves null
// names at the end.
const char* const kHeartObjectNames[kGameHeartCount] = { "Heart1", "Heart2", "Heart3", "Heart4", "Heart5", "Heart6", "Heart7" };

// The heart curve (x² + y² − 1)³ ≤ x² y³ over the texture, its lobes up and
// its point down, on a transparent ground.
std::vector<ColorRGBA32> DrawHeart(ColorRGBA32 colour)
{
    constexpr int32_t side = kGameHeartTexels;
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(0, 0, 0, 0));
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            // Texel centres are mapped into -1.25 to 1.25: of 20 texels, the first gives -1.1875
            // and the last 1.1875, just wider than the curve's reach of about 1.14 to each side.
            const float u = ((float(x) + 0.5f) / float(side) * 2.0f - 1.0f) * 1.25f;
            // The shift centres the curve, which runs from -1 to about 1.24: v goes from -1.0375
            // to 1.3375.
            const float v = ((float(y) + 0.5f) / float(side) * 2.0f - 1.0f) * 1.25f + 0.15f;
            const float a = u * u + v * v - 1.0f;
            // The cube keeps the sign of a. Texel (10, 10) has a near -0.95, whose cube is below
            // the tiny positive right side, so it is coloured; texel (0, 0) has a cube near 3.3
            // against -1.6 and stays clear.
            if (a * a * a <= u * u * v * v * v)
                pixels[size_t(y) * size_t(side) + size_t(x)] = colour;
        }
    return pixels;
}

// Shared with the level's fill, so the factory and the pointers made through it outlive
// AddGameLevelHearts.
struct HeartSprites
{
    SampleObjects objects;
    // The full heart, then the empty one.
    Texture2D* textures[2] = {};
    Sprite* sprites[2] = {};

    bool Make()
    {
        const char* const names[2] = { "HeartFull", "HeartEmpty" };
        const ColorRGBA32 colours[2] = { kGameHeartFullColour, kGameHeartEmptyColour };
        for (int32_t which = 0; which < 2; ++which)
        {
            textures[which] = MakeVisualTexture(objects, names[which], kGameHeartTexels, kGameHeartTexels, DrawHeart(colours[which]));
            // A failed texture gives a null sprite too, so the one test below covers both
            // failures.
            sprites[which] = textures[which] != nullptr ? objects.Make<Sprite>(TypeRecords::Sprite) : nullptr;
            if (sprites[which] == nullptr)
                return false;
            sprites[which]->SetName(names[which]);
            // The whole texture, pivoted at its middle: 20 texels at 32 per unit make a heart
            // 0.625 units wide, leaving a gap of 0.125 at the row's spacing of 0.75.
            sprites[which]->Initialize(textures[which], Rectf(0.0f, 0.0f, float(kGameHeartTexels), float(kGameHeartTexels)), Vector2f(0.5f, 0.5f), 0,
                kSpriteMeshTypeFullRect, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), kGameHeartPixelsPerUnit);
        }
        return true;
    }
};

Ref<TarvoEngine::Sprite> HeartScriptOf(Sprite* sprite) { return ScriptOf<TarvoEngine::Sprite>(Scripting::GetScriptingWrapper(sprite)); }

bool FillHearts(const ScriptedLevelContents& contents, const HeartSprites& hearts)
{
    Ref<TarvoGame::HealthMeter> meter = BehaviourOf<TarvoGame::HealthMeter>(contents, kGameHudName, "TarvoGame.HealthMeter");
    if (meter == nullptr)
        return false;
    // A new array replaces whatever the meter held; slot i takes the heart at the row's place i,
    // counted from the left.
    meter->heartRenderers = Array<Ref<TarvoEngine::SpriteRenderer>>::New(kGameHeartCount);
    for (int32_t i = 0; i < kGameHeartCount; ++i)
    {
        Ref<TarvoEngine::SpriteRenderer> heart = ComponentOf<TarvoEngine::SpriteRenderer>(contents, kHeartObjectNames[i], TypeRecords::SpriteRenderer);
        if (heart == nullptr)
            return false;
        meter->heartRenderers->Set(i, heart);
    }
    meter->fullHeartSprite = HeartScriptOf(hearts.sprites[0]);
    meter->emptyHeartSprite = HeartScriptOf(hearts.sprites[1]);
    return meter->fullHeartSprite != nullptr && meter->emptyHeartSprite != nullptr;
}
}

void AddGameLevelHearts(ScriptedLevel& level, int32_t spriteMaterial)
{
    std::shared_ptr<HeartSprites> hearts = std::make_shared<HeartSprites>();
    const bool made = hearts->Make();
    if (!made)
        ErrorString("Sample data: the HUD's hearts could not be made.");
    // Make has to come first for the id to exist. On failure the id is 0, and the fill below
    // refuses the level anyway.
    const int32_t full = made ? hearts->sprites[0]->GetInstanceID() : 0;
    for (int32_t i = 0; i < kGameHeartCount; ++i)
    {
        // Offsets are centred on the row's origin: with seven hearts, the first sits at (0 - 3) *
        // 0.75 = -2.25, the fourth at 0 and the last at 2.25.
        level.objects.push_back({ kHeartObjectNames[i], kGameHeartsName, true, GameHeartOffset(i), false, kGameTouchLayer });
        level.components.push_back({ kHeartObjectNames[i], &TypeRecords::SpriteRenderer, GameSpriteRendererSetUp(spriteMaterial, full) });
    }
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    // Testing made first keeps FillHearts away from null sprites.
    level.fill = [previous, hearts, made](const ScriptedLevelContents& contents) {
        return made && (!previous || previous(contents)) && FillHearts(contents, *hearts);
    };
    // Only a complete set becomes assets; after a failure some of these pointers may be null.
    if (made)
        level.assets.insert(level.assets.end(), { hearts->textures[0], hearts->sprites[0], hearts->textures[1], hearts->sprites[1] });
}
