/*
 * Adds decorative effects to a level in two phases. AddGameEffectPlacements first makes the meshes
 * and materials and lists the new objects, components and behaviours on the level. It then wraps
 * the level's fill, so that FillPlacements can find those behaviours by object and class name and
 * set their fields. The assets are shared with the fill's closure and live at least as long as it
 * does. A failure in the first phase is not returned to the caller: it makes the later fill return
 * false.
 */
#include "tools/DataBuilder/GameLevelEffectPlacements.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/SceneKitDecal.h"
#include "tools/DataBuilder/ScorchDecalAssets.h"

const char kGameScorchName[] = "Scorch";
const char kGameBlastFlashName[] = "BlastFlash";
const char kGameFloorStripName[] = "FloorStrip";
const Vector3f kGameFloorStripCorner(3.0f, 16.25f, 0.0f);
const ColorRGBA32 kGameFloorStripColors[2] = { ColorRGBA32(230, 200, 60, 255), ColorRGBA32(60, 60, 70, 255) };

namespace
{
// These names serve twice, to list a behaviour and to find it again in FillPlacements; if the two
// uses differed, the lookup would give null and the fill would fail or skip the effect.
const char kDecalClass[] = "TarvoGame.SpriteSheetDecal";
const char kLightFadeClass[] = "TarvoGame.LightFade";
const char kPulseClass[] = "TarvoGame.ScalePulse";
const char kScrollerClass[] = "TarvoGame.UVScroller";
const char kTurnClass[] = "TarvoGame.ConstantRotation";
// In front of the plane, where the level's lights stand.
const Vector3f kFlashOffset(0.0f, 0.0f, -1.0f);

// The strip's row: the first half of its texels one colour, the rest the
// other, the same on every row.
std::vector<ColorRGBA32> DrawStripBands()
{
    std::vector<ColorRGBA32> pixels;
    // With four texels a side, x of 0 and 1 takes the first colour and 2 and 3 the second, which
    // gives 16 pixels in four equal rows.
    for (int32_t y = 0; y < kGameStripTexels; ++y)
        for (int32_t x = 0; x < kGameStripTexels; ++x)
            pixels.push_back(kGameFloorStripColors[x < kGameStripTexels / 2 ? 0 : 1]);
    return pixels;
}

// What the placements draw with, kept with the level.
struct PlacementAssets
{
    // The pointers below are made through this, which is why the struct is kept as a whole.
    SampleObjects objects;
    Mesh* scorchQuad = nullptr;
    Mesh* stripQuad = nullptr;
    Material* scorchMaterial = nullptr;
    Material* stripMaterial = nullptr;
};

bool MakePlacementAssets(ScriptedLevel& level, PlacementAssets& made)
{
    Shader* shader = AddTintedTextureShader(level, made.objects);
    // Half of 3 is 1.5, so the quad reaches 1.5 units each way from its origin and a random turn
    // leaves the mark centred. Corners run lower left, upper left, lower right, upper right, for
    // the strip as well.
    const float h = kGameScorchSide * 0.5f;
    made.scorchQuad = MakeStageQuad(made.objects, "ScorchQuad", { Vector3f(-h, -h, 0.0f), Vector3f(-h, h, 0.0f), Vector3f(h, -h, 0.0f), Vector3f(h, h, 0.0f) });
    // The strip starts at its origin instead, so the object's position is its lower-left corner:
    // placed at (3, 16.25), it covers x from 3 to 15 and y from 16.25 to 16.75.
    const float l = kGameFloorStripLength, w = kGameFloorStripWidth;
    made.stripQuad = MakeStageQuad(made.objects, "FloorStripQuad", { Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, w, 0.0f), Vector3f(l, 0.0f, 0.0f), Vector3f(l, w, 0.0f) });
    // The strip's bands keep their edges.
    Texture2D* bands = MakeVisualTexture(made.objects, "FloorStripBands", kGameStripTexels, kGameStripTexels, DrawStripBands());
    if (shader == nullptr || made.scorchQuad == nullptr || made.stripQuad == nullptr || bands == nullptr)
        return false;
    level.assets.push_back(made.scorchQuad);
    level.assets.push_back(made.stripQuad);
    made.scorchMaterial = AddScorchMaterial(level, made.objects, shader, "Scorch", kGameScorchRenderQueue);
    // Six repeats over 12 units make a repeat 2 units long and a band 1 unit. At 0.25 texture
    // widths a second the bands move half a unit a second.
    made.stripMaterial = AddTintedMaterial(level, made.objects, shader, "FloorStrip", bands, kGameFloorStripRepeats, kGameFloorStripRenderQueue);
    return made.scorchMaterial != nullptr && made.stripMaterial != nullptr;
}

bool SetUpFlashLight(Object& component)
{
    // The cast is unchecked, so this function may only be paired with TypeRecords::Light in a
    // component entry.
    Light& light = static_cast<Light&>(component);
    light.SetType(kLightTypePoint);
    light.SetColor(ColorRGBAf(1.0f, 0.7f, 0.3f, 1.0f));
    light.SetIntensity(kGameBlastFlashIntensity);
    light.SetRange(kGameBlastFlashRange);
    light.RefreshLightData();
    return true;
}

void AddPlacementObjects(ScriptedLevel& level, const PlacementAssets& made)
{
    level.objects.push_back({ kGameScorchName, kGameEnemyDeathBlastName, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.components.push_back(StageMeshFilter(kGameScorchName, made.scorchQuad));
    level.components.push_back(StageRenderer(kGameScorchName, &TypeRecords::MeshRenderer, made.scorchMaterial));
    level.behaviours.push_back({ kGameScorchName, kDecalClass, true });
    // Without a factory no Light can be made, so the flash object, its light and its fade are all
    // left out. FillPlacements then finds no LightFade and leaves the blast's createLight as it
    // was.
    if (TypeRecords::Light.factory != nullptr)
    {
        level.objects.push_back({ kGameBlastFlashName, kGameEnemyDeathBlastName, true, kFlashOffset });
        level.components.push_back({ kGameBlastFlashName, &TypeRecords::Light, &SetUpFlashLight });
        level.behaviours.push_back({ kGameBlastFlashName, kLightFadeClass, true });
    }
    // The next three go on objects the level already has, so no object is listed for them here.
    level.behaviours.push_back({ kGameGoalName, kPulseClass, true });
    level.behaviours.push_back({ kGamePickupBodyName, kTurnClass, true });
    level.behaviours.push_back({ kGamePowerUpName, "TarvoGame.RandomSpinZ", true });
    level.objects.push_back({ kGameFloorStripName, nullptr, true, kGameFloorStripCorner });
    level.components.push_back(StageMeshFilter(kGameFloorStripName, made.stripQuad));
    level.components.push_back(StageRenderer(kGameFloorStripName, &TypeRecords::MeshRenderer, made.stripMaterial));
    level.behaviours.push_back({ kGameFloorStripName, kScrollerClass, true });
}

bool FillPlacements(const ScriptedLevelContents& contents)
{
    // Opened before the first script reference is taken, and it has to outlast them all.
    ScriptFrameScope frame;
    Ref<TarvoGame::SpriteSheetDecal> scorch = BehaviourOf<TarvoGame::SpriteSheetDecal>(contents, kGameScorchName, kDecalClass);
    Ref<TarvoGame::Blast> death = BehaviourOf<TarvoGame::Blast>(contents, kGameEnemyDeathBlastName, "TarvoGame.Blast");
    Ref<TarvoGame::ScalePulse> pulse = BehaviourOf<TarvoGame::ScalePulse>(contents, kGameGoalName, kPulseClass);
    Ref<TarvoGame::RandomSpinZ> spin = BehaviourOf<TarvoGame::RandomSpinZ>(contents, kGamePowerUpName, "TarvoGame.RandomSpinZ");
    Ref<TarvoGame::UVScroller> strip = BehaviourOf<TarvoGame::UVScroller>(contents, kGameFloorStripName, kScrollerClass);
    // The LightFade is not among the required ones, because the flash is optional.
    if (scorch == nullptr || death == nullptr || pulse == nullptr || spin == nullptr || strip == nullptr)
        return false;
    scorch->columns = float(kGameScorchColumns);
    scorch->rows = float(kGameScorchRows);
    scorch->randomRotation = true;
    scorch->lifetime = kGameBlastDestroyDelay;
    scorch->fadePercent = kGameScorchFadePercent;
    if (Ref<TarvoGame::LightFade> fade = BehaviourOf<TarvoGame::LightFade>(contents, kGameBlastFlashName, kLightFadeClass))
    {
        // The flash stands in for the composer's own light.
        fade->duration = kGameBlastDuration;
        death->createLight = false;
    }
    pulse->amplitude = kGameGoalPulseAmplitude;
    pulse->period = kGameGoalPulsePeriod;
    // About the view axis: turned about its own, the body's disc would
    // vanish edge-on.
    Ref<TarvoGame::ConstantRotation> turn = BehaviourOf<TarvoGame::ConstantRotation>(contents, kGamePickupBodyName, kTurnClass);
    if (turn == nullptr)
        return false;
    // At 45 degrees a second about z, a full turn takes 8 seconds; the power-up's 60 to 120 gives
    // one in 6 to 3 seconds.
    turn->degreesPerSecond = TarvoEngine::Vector3(0.0f, 0.0f, kGamePickupTurnSpeed);
    spin->minSpeed = kGamePowerUpSpinMin;
    spin->maxSpeed = kGamePowerUpSpinMax;
    strip->scrollSpeed = TarvoEngine::Vector2(kGameFloorStripScrollSpeed, 0.0f);
    return true;
}
}

void AddGameEffectPlacements(ScriptedLevel& level)
{
    std::shared_ptr<PlacementAssets> made = std::make_shared<PlacementAssets>();
    const bool ready = MakePlacementAssets(level, *made);
    if (ready)
        AddPlacementObjects(level, *made);
    // Copied out because the next line overwrites level.fill; reading it from the level inside the
    // new fill would make that fill call itself.
    const std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    // A failed setup or a failed earlier fill skips the rest. The earlier fill runs first, so
    // where both set the same field, the value set here stays.
    level.fill = [previous, made, ready](const ScriptedLevelContents& contents) { return ready && (!previous || previous(contents)) && FillPlacements(contents); };
}
