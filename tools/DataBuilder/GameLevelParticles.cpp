#include "tools/DataBuilder/GameLevelParticles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

const ColorRGBA32 kGameSparkColor(255, 200, 90, 255);
const ColorRGBA32 kGameEmberColor(255, 153, 51, 255);
const ColorRGBA32 kGameCrystalColor(80, 220, 255, 255);
const char kGameEmbersName[] = "Embers";
const char kGameCrystalsName[] = "Crystals";
const char kGameMuzzleFlashName[] = "MuzzleFlash";
const char kGameSparkleName[] = "GoalSparkle";
const char kGameBulletTrailName[] = "BulletTrail";
const char kGamePuffName[] = "Puff";
const float kGameEmberDiscShares[4] = { 1.0f, 0.95f, 0.9f, 0.85f };
const char kGamePuffLoopName[] = "PuffLoop";
const char kGameFlashSparksName[] = "FlashSparks";
const char kGameEmberSparksName[] = "Sparks";
const char kGameFlashLightName[] = "FlashLightTemplate";
const char kGameImpactSparksName[] = "ImpactSparks";
const ColorRGBA32 kGameSparkleStarColors[4] = { ColorRGBA32(255, 230, 80, 255), ColorRGBA32(255, 90, 200, 255), ColorRGBA32(120, 255, 120, 255),
    ColorRGBA32(130, 160, 255, 255) };

namespace
{
const char kPooledParticleLoopClass[] = "TarvoGame.PooledParticleLoop";

// Orange to transparent over the life.
const ColorRGBA32 kSparkKeys[kColorKeyCount] = { kGameSparkColor, ColorRGBA32(255, 160, 50, 230), ColorRGBA32(250, 110, 30, 170),
    ColorRGBA32(200, 60, 20, 90), ColorRGBA32(120, 30, 10, 0) };

std::function<bool(Object&)> EmitterSetUp(int32_t count)
{
    return [count](Object& object) {
        EllipsoidParticleEmitter* emitter = dynamic_cast<EllipsoidParticleEmitter*>(&object);
        if (emitter == nullptr)
            return false;
        emitter->m_OneShot = true;
        emitter->minEmission = emitter->maxEmission = float(count);
        emitter->minEnergy = 0.3f;
        emitter->maxEnergy = 0.6f;
        emitter->minSize = 0.15f;
        emitter->maxSize = 0.3f;
        emitter->m_Ellipsoid = Vector3f(0.1f, 0.1f, 0.0f);
        emitter->rndVelocity = Vector3f(3.0f, 3.0f, 0.0f);
        return true;
    };
}

bool SetUpAnimator(Object& object)
{
    ParticleAnimator* animator = dynamic_cast<ParticleAnimator*>(&object);
    if (animator == nullptr)
        return false;
    std::copy(kSparkKeys, kSparkKeys + kColorKeyCount, animator->colorAnimation);
    animator->damping = 0.4f;
    animator->SetAutodestruct(false);
    return true;
}

// A system looping over length seconds from its awakening with a fixed
// seed; its modules, for the caller to set up.
ParticleSystemModules& LoopingFromAwake(ParticleSystem& system, int32_t seed, float length)
{
    ParticleSystemMainSettings& settings = system.GetSettings();
    settings.looping = true;
    settings.playOnAwake = true;
    settings.autoRandomSeed = false;
    settings.randomSeed = seed;
    settings.lengthInSec = length;
    return system.GetModules();
}

// Keys (time, value) with flat tangents.
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.Assign(keys.begin(), keys.end());
}

// A trail in the particle's colour whose points live the share of the
// particle's life, a point every 0.05 units, the width (in units, not a
// share of the particle's size) at the particle narrowing to nothing at
// the trail's end.
void SetUpTaperedTrail(TrailModule& trail, float lifetime, float width)
{
    trail.SetEnabled(true);
    trail.sizeAffectsWidth = false;
    trail.lifetime.Reset(MinMaxCurve::ModeConstant, lifetime);
    trail.minVertexDistance = 0.05f;
    trail.inheritParticleColor = true;
    trail.widthOverTrail.Reset(MinMaxCurve::ModeCurve, width);
    SetKeys(trail.widthOverTrail.GetOrCreateMaxCurve(), { Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f) });
}

// Embers rising from the goal: looping, playing on awake with a fixed seed,
// 20 a second living 1.5 s each, lifted by a negative gravity modifier,
// born on a circle round the goal whose birth point loops half a turn a
// second, so that they spiral out, rising at 1.5 a second over their life
// while a force of 0.8 pulls them back down, never faster than 2 (half the
// excess going every 1/30 s), spinning a quarter turn a second and up to
// half a turn more the faster they go.
bool SetUpEmbers(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemModules& modules = LoopingFromAwake(*system, kGameEmbersSeed, 5.0f);
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, kGameEmbersLifetime);
    modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.5f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.2f);
    modules.initial.gravityModifier.Reset(MinMaxCurve::ModeConstant, -0.1f);
    modules.initial.startColor.maxColor = ColorRGBAf(kGameEmberColor.r / 255.0f, kGameEmberColor.g / 255.0f, kGameEmberColor.b / 255.0f, 1.0f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, float(kGameEmbersRate));
    modules.shape.SetEnabled(true);
    modules.shape.type = kShapeCircleEdge;
    modules.shape.radius.value = kGameEmbersRadius;
    modules.shape.arc.value = 360.0f;
    modules.shape.arc.mode = 1;
    modules.shape.arc.speed.Reset(MinMaxCurve::ModeConstant, 0.5f);
    modules.velocity.SetEnabled(true);
    modules.velocity.y.Reset(MinMaxCurve::ModeConstant, 1.5f);
    modules.force.SetEnabled(true);
    modules.force.y.Reset(MinMaxCurve::ModeConstant, -0.8f);
    modules.clampVelocity.SetEnabled(true);
    modules.clampVelocity.magnitude.Reset(MinMaxCurve::ModeConstant, 2.0f);
    modules.clampVelocity.dampen = 0.5f;
    modules.rotation.SetEnabled(true);
    modules.rotation.curve.Reset(MinMaxCurve::ModeConstant, 1.5707964f);
    modules.rotationBySpeed.SetEnabled(true);
    modules.rotationBySpeed.curve.Reset(MinMaxCurve::ModeCurve, 3.1415927f);
    modules.rotationBySpeed.range = Vector2f(0.0f, 2.0f);
    // They kindle over the first quarter of their life and shrink through
    // the four discs of their sheet.
    modules.color.SetEnabled(true);
    modules.color.gradient.SetMode(MinMaxGradient::ModeGradient);
    if (Gradient* keys = modules.color.gradient.GetOrCreateMaxGradient())
    {
        const Gradient::ColorKey colors[2] = { { ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0.0f }, { ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f } };
        const Gradient::AlphaKey alphas[3] = { { 0.0f, 0.0f }, { 1.0f, kGameEmbersKindling }, { 1.0f, 1.0f } };
        keys->SetColorKeys(colors, 2);
        keys->SetAlphaKeys(alphas, 3);
    }
    modules.uv.SetEnabled(true);
    modules.uv.tilesX = modules.uv.tilesY = 2;
    SetUpTaperedTrail(modules.trail, kGameEmberTrailLifetime, kGameEmberTrailWidth);
    return true;
}


// A gradient from one colour and alpha at time 0 to another at time 1.
void SetTwoKeyGradient(MinMaxGradient& gradient, const ColorRGBAf& from, const ColorRGBAf& to)
{
    gradient.SetMode(MinMaxGradient::ModeGradient);
    Gradient* keys = gradient.GetOrCreateMaxGradient();
    if (keys == nullptr)
        return;
    const Gradient::ColorKey colors[2] = { { from, 0.0f }, { to, 1.0f } };
    const Gradient::AlphaKey alphas[2] = { { from.a, 0.0f }, { to.a, 1.0f } };
    keys->SetColorKeys(colors, 2);
    keys->SetAlphaKeys(alphas, 2);
}

std::function<bool(Object&)> RendererSetUp(int32_t material);

// Crystals at the spawn point: two a second, living 3 s, rising slowly
// straight up; prewarmed, so the column stands from the first frame (in
// the spawn point's space, which never moves, the prewarm places them in
// closed form).
bool SetUpCrystals(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemMainSettings& settings = system->GetSettings();
    settings.looping = true;
    settings.prewarm = true;
    settings.playOnAwake = true;
    settings.autoRandomSeed = false;
    settings.randomSeed = kGameCrystalsSeed;
    settings.moveWithTransform = kParticleSimulationLocal;
    ParticleSystemModules& modules = system->GetModules();
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 3.0f);
    modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.4f);
    modules.initial.startColor.maxColor = ColorRGBAf(kGameCrystalColor.r / 255.0f, kGameCrystalColor.g / 255.0f, kGameCrystalColor.b / 255.0f, 1.0f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 2.0f);
    modules.velocity.SetEnabled(true);
    modules.velocity.y.Reset(MinMaxCurve::ModeConstant, 0.35f);
    return true;
}

// A renderer that draws its particles' trails too, with the trail
// material in the trails' slot.
std::function<bool(Object&)> TrailRendererSetUp(int32_t material, int32_t trailMaterial)
{
    const std::function<bool(Object&)> withMaterial = RendererSetUp(material);
    return [withMaterial, trailMaterial](Object& object) {
        Renderer* renderer = dynamic_cast<Renderer*>(&object);
        if (renderer == nullptr || trailMaterial == 0 || !withMaterial(object))
            return false;
        renderer->SetMaterialCount(2);
        renderer->SetMaterial(PPtr<Material>(trailMaterial), 1);
        return true;
    };
}

// The crystals' renderer: mesh particles of the gem.
std::function<bool(Object&)> CrystalRendererSetUp(int32_t material, int32_t gem)
{
    const std::function<bool(Object&)> withMaterial = RendererSetUp(material);
    return [withMaterial, gem](Object& object) {
        ParticleSystemRenderer* renderer = dynamic_cast<ParticleSystemRenderer*>(&object);
        if (renderer == nullptr || gem == 0 || !withMaterial(object))
            return false;
        renderer->m_RenderMode = uint16_t(ParticleSystemRenderMode::Mesh);
        renderer->m_Mesh = PPtr<Mesh>(gem);
        return true;
    };
}

// A random value between two constants.
void SetBetween(MinMaxCurve& curve, float low, float high)
{
    curve.Reset(MinMaxCurve::ModeRandomBetweenConstants, high);
    curve.minScalar = low;
}

// The flash at the player's centre muzzle: loaded stopped and without a
// rate, for a burst a shot emits: short-lived yellow to white sparks leaving
// a narrow cone along the emitter's z (which the level turns to the
// muzzle's aim, see AimFlashAlongMuzzle), in world space, carried
// along by half the player's velocity at their birth.
bool SetUpMuzzleFlash(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    system->GetSettings().playOnAwake = false;
    system->GetSettings().looping = false;
    // A fixed seed: two runs of the same input flash alike.
    system->GetSettings().autoRandomSeed = false;
    system->GetSettings().randomSeed = kGameMuzzleFlashSeed;
    system->GetSettings().lengthInSec = 0.2f;
    ParticleSystemModules& modules = system->GetModules();
    SetBetween(modules.initial.startLifetime, 0.08f, 0.15f);
    SetBetween(modules.initial.startSpeed, 5.0f, 8.0f);
    SetBetween(modules.initial.startSize, 0.15f, 0.3f);
    modules.initial.startColor.SetMode(MinMaxGradient::ModeRandomBetweenTwoColors);
    modules.initial.startColor.minColor = ColorRGBAf(1.0f, 0.9f, 0.2f, 1.0f);
    modules.initial.startColor.maxColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
    modules.shape.SetEnabled(true);
    modules.shape.type = kShapeCone;
    modules.shape.angle = 12.0f;
    modules.shape.radius.value = 0.05f;
    system->GetSettings().moveWithTransform = kParticleSimulationWorld;
    modules.inheritVelocity.SetEnabled(true);
    modules.inheritVelocity.m_Curve.Reset(MinMaxCurve::ModeConstant, 0.5f);
    // The flash cools from white to orange while it fades out and shrinks
    // to a fifth.
    modules.color.SetEnabled(true);
    SetTwoKeyGradient(modules.color.gradient, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), ColorRGBAf(1.0f, 0.5f, 0.1f, 0.0f));
    modules.size.SetEnabled(true);
    modules.size.curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
    SetKeys(modules.size.curve.GetOrCreateMaxCurve(), { Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.2f) });
    // A flash fired into a wall bounces off the tiles, its queries shared
    // out over the frames by the quality level's budget.
    CollisionModule& collision = modules.collision;
    collision.SetEnabled(true);
    collision.type = kParticleCollisionWorld;
    collision.collisionMode = kParticleCollision3D;
    collision.collidesWith.m_Bits = 1u << kGameWallLayer;
    collision.m_Bounce.Reset(MinMaxCurve::ModeConstant, 0.6f);
    collision.m_Dampen.Reset(MinMaxCurve::ModeConstant, 0.3f);
    collision.m_EnergyLossOnCollision.Reset(MinMaxCurve::ModeConstant, 0.2f);
    collision.quality = 1;
    collision.voxelSize = 0.25f;
    return true;
}

// The impact's sparks: looping from the explosion's waking with a fixed
// seed, short-lived, flying out of a small sphere in world space; their
// endings stop the emission and remove the object.
bool SetUpImpactSparks(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemModules& modules = LoopingFromAwake(*system, kGameImpactSparksSeed, 1.0f);
    system->GetSettings().moveWithTransform = kParticleSimulationWorld;
    SetBetween(modules.initial.startLifetime, kGameImpactSparksLifetimes[0], kGameImpactSparksLifetimes[1]);
    SetBetween(modules.initial.startSpeed, 2.0f, 4.0f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.08f);
    modules.initial.startColor.maxColor = ColorRGBAf(kGameSparkColor.r / 255.0f, kGameSparkColor.g / 255.0f, kGameSparkColor.b / 255.0f, 1.0f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, float(kGameImpactSparksRate));
    modules.shape.SetEnabled(true);
    modules.shape.type = kShapeSphere;
    modules.shape.radius.value = 0.05f;
    return true;
}

bool FillImpactSparks(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::DelayedParticleStop> stop = BehaviourOf<TarvoGame::DelayedParticleStop>(contents, kGameImpactSparksName, "TarvoGame.DelayedParticleStop");
    if (stop == nullptr)
        return false;
    stop->delay = kGameImpactSparksSeconds;
    return true;
}

// The exit's puff: one burst of pale grey smoke from a small sphere when
// the pool wakes it, drifting up and fading out, in world space so a puff
// stays where it was spawned.
bool SetUpPuff(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemModules& modules = LoopingFromAwake(*system, kGamePuffSeed, 1.0f);
    system->GetSettings().looping = false;
    system->GetSettings().moveWithTransform = kParticleSimulationWorld;
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, kGamePuffLifetime);
    modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.6f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.45f);
    modules.initial.startColor.maxColor = ColorRGBAf(0.85f, 0.85f, 0.9f, 1.0f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
    modules.emission.m_BurstCount = 1;
    modules.emission.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, uint32_t(kGamePuffCount), uint32_t(kGamePuffCount), 1u, 0.01f };
    modules.shape.SetEnabled(true);
    modules.shape.type = kShapeSphere;
    modules.shape.radius.value = 0.2f;
    modules.color.SetEnabled(true);
    SetTwoKeyGradient(modules.color.gradient, ColorRGBAf(1.0f, 1.0f, 1.0f, 0.9f), ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

// The goal's sparkle: looping white stars thrown from a small sphere at
// random speeds, each running twice through the 2 × 2 sheet from a random
// start frame, tinted from white at rest to cyan at a speed of 3 and
// growing from half to full size with the speed, drifting in a scrolling
// two-dimensional noise.
bool SetUpGoalSparkle(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemModules& modules = LoopingFromAwake(*system, kGameSparkleSeed, 4.0f);
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, kGameSparkleLifetime);
    SetBetween(modules.initial.startSpeed, 0.5f, 3.0f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.3f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, float(kGameSparkleRate));
    modules.shape.SetEnabled(true);
    modules.shape.type = kShapeSphere;
    modules.shape.radius.value = 0.2f;
    modules.uv.SetEnabled(true);
    modules.uv.tilesX = modules.uv.tilesY = 2;
    modules.uv.cycles = 2.0f;
    SetBetween(modules.uv.startFrame, 0.0f, 0.9999f);
    modules.colorBySpeed.SetEnabled(true);
    modules.colorBySpeed.range = Vector2f(0.0f, 3.0f);
    SetTwoKeyGradient(modules.colorBySpeed.gradient, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), ColorRGBAf(0.0f, 1.0f, 1.0f, 1.0f));
    modules.noise.SetEnabled(true);
    modules.noise.quality = 1;
    modules.noise.strength.Reset(MinMaxCurve::ModeConstant, 0.4f);
    modules.noise.frequency = 0.6f;
    modules.noise.scrollSpeed.Reset(MinMaxCurve::ModeConstant, 0.2f);
    modules.sizeBySpeed.SetEnabled(true);
    modules.sizeBySpeed.range = Vector2f(0.0f, 3.0f);
    SetKeys(modules.sizeBySpeed.curve.GetOrCreateMaxCurve(), { Keyframe(0.0f, 0.5f), Keyframe(1.0f, 1.0f) });
    return true;
}

// The streak behind the player's bullets: in world space, a particle born
// every half unit the bullet flies, carried along at the bullet's speed
// for a second, each leaving a trail whose vertices live 0.4 of that,
// 0.1 wide at the particle and narrowing to nothing, in the particle's
// pale yellow.
bool SetUpBulletTrail(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemModules& modules = LoopingFromAwake(*system, kGameBulletTrailSeed, 1.0f);
    system->GetSettings().moveWithTransform = kParticleSimulationWorld;
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 1.0f);
    modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.1f);
    modules.initial.startColor.maxColor = ColorRGBAf(1.0f, 0.95f, 0.6f, 1.0f);
    modules.emission.SetEnabled(true);
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
    modules.emission.rateOverDistance.Reset(MinMaxCurve::ModeConstant, 2.0f);
    modules.shape.SetEnabled(false);
    modules.inheritVelocity.SetEnabled(true);
    modules.inheritVelocity.m_Curve.Reset(MinMaxCurve::ModeConstant, 1.0f);
    SetUpTaperedTrail(modules.trail, kGameBulletTrailLifetime, kGameBulletTrailWidth);
    return true;
}

// Sparks a dying particle throws: a child system stopped and without a
// rate, whose one burst is what each death of its parent's particles emits,
// short-lived and in world space.
struct DeathSparksLook
{
    int32_t seed;
    uint32_t minCount;
    uint32_t maxCount;
    float lifetimes[2];
    float speeds[2];
    float size;
    ColorRGBA32 color;
};
const DeathSparksLook kFlashSparksLook = { kGameFlashSparksSeed, kGameFlashSparksMin, kGameFlashSparksMax, { 0.1f, 0.2f }, { 2.0f, 4.0f }, 0.08f,
    ColorRGBA32(255, 204, 76, 255) };
const DeathSparksLook kEmberSparksLook = { kGameEmberSparksSeed, kGameEmberSparksMin, kGameEmberSparksMax,
    { kGameEmberSparksLifetimes[0], kGameEmberSparksLifetimes[1] }, { 0.5f, 1.0f }, 0.06f, kGameEmberColor };

std::function<bool(Object&)> DeathSparksSetUp(const DeathSparksLook& look)
{
    return [look](Object& object) {
        ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
        if (system == nullptr)
            return false;
        ParticleSystemMainSettings& settings = system->GetSettings();
        settings.playOnAwake = false;
        settings.looping = false;
        settings.autoRandomSeed = false;
        settings.randomSeed = look.seed;
        settings.lengthInSec = 0.2f;
        settings.moveWithTransform = kParticleSimulationWorld;
        ParticleSystemModules& modules = system->GetModules();
        SetBetween(modules.initial.startLifetime, look.lifetimes[0], look.lifetimes[1]);
        SetBetween(modules.initial.startSpeed, look.speeds[0], look.speeds[1]);
        modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, look.size);
        modules.initial.startColor.maxColor = ColorRGBAf(look.color.r / 255.0f, look.color.g / 255.0f, look.color.b / 255.0f, 1.0f);
        modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
        modules.emission.m_BurstCount = 1;
        modules.emission.m_Bursts[0].time = 0.0f;
        modules.emission.m_Bursts[0].minCount = look.minCount;
        modules.emission.m_Bursts[0].maxCount = look.maxCount;
        modules.shape.SetEnabled(true);
        modules.shape.type = kShapeSphere;
        modules.shape.radius.value = 0.02f;
        return true;
    };
}

ParticleSystem* SystemNamed(const ScriptedLevelContents& contents, const char* name)
{
    const GameObject* gameObject = contents.FindGameObject(name);
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
}

// Each death of the parent's particles emits the child's burst.
bool LinkDeathSparks(const ScriptedLevelContents& contents, const char* parentName, const char* childName)
{
    ParticleSystem* parent = SystemNamed(contents, parentName);
    const ParticleSystem* child = SystemNamed(contents, childName);
    if (parent == nullptr || child == nullptr)
        return false;
    SubModule& sub = parent->GetModules().sub;
    sub.SetEnabled(true);
    sub.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(child), kSubEmitterDeath, 0 });
    return true;
}

// The flash's lights take their settings from a warm point light on an
// inactive child, which never lights the level itself.
bool SetUpFlashLightTemplate(Object& component)
{
    Light& light = static_cast<Light&>(component);
    light.SetType(kLightTypePoint);
    light.SetColor(ColorRGBAf(1.0f, 0.85f, 0.5f, 1.0f));
    light.SetIntensity(kGameFlashLightIntensity);
    light.SetRange(kGameFlashLightRange);
    light.RefreshLightData();
    return true;
}

// Every fourth flash particle carries a light, at most four a pass.
bool LinkFlashLights(const ScriptedLevelContents& contents)
{
    if (TypeRecords::Light.factory == nullptr)
        return true;
    const GameObject* flash = contents.FindGameObject(kGameMuzzleFlashName);
    const GameObject* holder = contents.FindGameObject(kGameFlashLightName);
    ParticleSystem* system = flash != nullptr ? static_cast<ParticleSystem*>(flash->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
    const Tarvo::Component* light = holder != nullptr ? holder->FindComponentOfType(&TypeRecords::Light) : nullptr;
    if (system == nullptr || light == nullptr)
        return false;
    LightsModule& lights = system->GetModules().lights;
    lights.SetEnabled(true);
    lights.ratio = kGameFlashLightRatio;
    lights.randomDistribution = false;
    lights.maxLights = kGameFlashMaxLights;
    lights.light = PPtr<ReferencedClass<TypeRecords::Light> >(light->GetInstanceID());
    return true;
}

// The flash's cone leaves along the muzzle's up axis, the way its shots
// fly: the cone's axis is the emitter's z, which for an unturned muzzle
// points into the screen.
bool AimFlashAlongMuzzle(const ScriptedLevelContents& contents)
{
    GameObject* flash = contents.FindGameObject(kGameMuzzleFlashName);
    Transform* transform = flash != nullptr ? flash->FindTransform() : nullptr;
    if (transform == nullptr)
        return false;
    transform->SetLocalRotation(EulerToQuaternion(Vector3f(-1.5707964f, 0.0f, 0.0f), kRotationOrderZXY));
    return true;
}

// The sparkle is held to the goal: its trigger module takes the goal's
// collider as its volume and kills every star that leaves it.
bool BoundSparkleByGoal(const ScriptedLevelContents& contents)
{
    const GameObject* sparkle = contents.FindGameObject(kGameSparkleName);
    const GameObject* goal = contents.FindGameObject(kGameGoalName);
    ParticleSystem* system = sparkle != nullptr ? static_cast<ParticleSystem*>(sparkle->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
    Tarvo::Component* collider = goal != nullptr ? goal->FindComponentOfType(&TypeRecords::BoxCollider) : nullptr;
    if (system == nullptr || collider == nullptr)
        return false;
    TriggerModule& trigger = system->GetModules().trigger;
    trigger.SetEnabled(true);
    trigger.inside = kTriggerIgnore;
    trigger.exit = kTriggerKill;
    trigger.collisionShapes[0] = PPtr<Tarvo::Component>(collider);
    return true;
}

// An Animator that plays the controller whether or not it is seen.
std::function<bool(Object&)> PulseAnimatorSetUp(int32_t controller)
{
    return [controller](Object& object) {
        Animator* animator = dynamic_cast<Animator*>(&object);
        if (animator == nullptr || controller == 0)
            return false;
        animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        animator->m_CullingMode = Animator::kCullingAlwaysAnimate;
        return true;
    };
}

// Either particle renderer draws its billboards with the material.
std::function<bool(Object&)> RendererSetUp(int32_t material)
{
    return [material](Object& object) {
        Renderer* renderer = dynamic_cast<Renderer*>(&object);
        if (renderer == nullptr || material == 0)
            return false;
        if (ParticleRenderer* legacy = dynamic_cast<ParticleRenderer*>(renderer))
            legacy->SetRenderMode(kParticleBillboard);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        return true;
    };
}
}

namespace
{
// A soft white disc of the share of the square tile at (left, top) of an
// image `width` pixels wide: opaque over its inner half, fading to clear.
void DrawDiscInTile(std::vector<ColorRGBA32>& pixels, int32_t width, int32_t left, int32_t top, int32_t side, float share)
{
    const float half = float(side) * 0.5f, radius = half * share;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            const float edge = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / radius);
            pixels[size_t(top + y) * size_t(width) + size_t(left + x)].a = uint8_t(255.0f * std::min(1.0f, edge * 2.0f) + 0.5f);
        }
}
}

std::vector<ColorRGBA32> DrawSoftDisc(int32_t side)
{
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(255, 255, 255, 0));
    DrawDiscInTile(pixels, side, 0, 0, side, 1.0f);
    return pixels;
}

std::vector<ColorRGBA32> DrawTrailStripe(int32_t side)
{
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(255, 255, 255, 0));
    const float half = float(side) * 0.5f;
    for (int32_t y = 0; y < side; ++y)
    {
        // Opaque over the middle half across, fading to clear at the edges.
        const float across = std::fabs(float(y) + 0.5f - half) / half;
        const uint8_t alpha = uint8_t(std::clamp((1.0f - across) * 2.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
        for (int32_t x = 0; x < side; ++x)
            pixels[size_t(y) * size_t(side) + size_t(x)].a = alpha;
    }
    return pixels;
}

std::vector<ColorRGBA32> DrawEmberSheet(int32_t tileSide)
{
    const int32_t side = tileSide * 2;
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(255, 255, 255, 0));
    for (int32_t tile = 0; tile < 4; ++tile)
        DrawDiscInTile(pixels, side, (tile % 2) * tileSide, (tile / 2) * tileSide, tileSide, kGameEmberDiscShares[tile]);
    return pixels;
}

std::vector<ColorRGBA32> DrawStarSheet(int32_t tileSide)
{
    const int32_t side = tileSide * 2;
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(255, 255, 255, 0));
    const int32_t points[4] = { 4, 5, 6, 8 };
    const float outer = float(tileSide) * 0.48f;
    for (int32_t tile = 0; tile < 4; ++tile)
    {
        // Tile 0 is the sheet's first frame: rows count from the top of the
        // drawing as the texture's first row.
        const int32_t left = (tile % 2) * tileSide, top = (tile / 2) * tileSide;
        for (int32_t y = 0; y < tileSide; ++y)
            for (int32_t x = 0; x < tileSide; ++x)
            {
                const float dx = float(x) + 0.5f - float(tileSide) * 0.5f, dy = float(y) + 0.5f - float(tileSide) * 0.5f;
                const float angle = std::atan2(dy, dx);
                const float spike = std::pow(std::fabs(std::cos(float(points[tile]) * angle * 0.5f)), 3.0f);
                if (std::sqrt(dx * dx + dy * dy) <= outer * (0.4f + 0.6f * spike))
                    pixels[size_t(top + y) * size_t(side) + size_t(left + x)] = kGameSparkleStarColors[tile];
            }
    }
    return pixels;
}

Mesh* MakeGemMesh(SampleObjects& objects)
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName("Gem");
    Vector3f positions[kGameGemVertexCount];
    for (int32_t k = 0; k < 6; ++k)
    {
        const float angle = float(k) * 1.0471976f;
        positions[k] = Vector3f(0.5f * std::cos(angle), 0.5f * std::sin(angle), -0.15f);
        positions[k + 6] = Vector3f(0.35f * std::cos(angle), 0.35f * std::sin(angle), 0.15f);
    }
    std::vector<uint16_t> triangles;
    for (uint16_t k = 1; k + 1 < 6; ++k)
        triangles.insert(triangles.end(), { 0, k, uint16_t(k + 1), 6, uint16_t(k + 7), uint16_t(k + 6) });
    for (uint16_t k = 0; k < 6; ++k)
    {
        const uint16_t next = uint16_t((k + 1) % 6);
        triangles.insert(triangles.end(), { k, uint16_t(k + 6), next, next, uint16_t(k + 6), uint16_t(next + 6) });
    }
    const std::vector<float> centres(2 * kGameGemVertexCount, 0.5f);
    mesh->SetVertices(positions, kGameGemVertexCount);
    mesh->SetUVs(0, centres.data(), 2, kGameGemVertexCount);
    mesh->SetSubMeshCount(1, false);
    if (!mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles))
        return nullptr;
    return mesh;
}

void AddGameParticleEffects(ScriptedLevel& level, const GameParticleMaterials& materials)
{
    const struct
    {
        const char* object;
        int32_t count;
    } effects[] = { { kGameHitEffectName, kGameHitSparkCount }, { kGameDeathEffectName, kGameDeathSparkCount } };
    for (const auto& effect : effects)
    {
        level.components.push_back({ effect.object, &TypeRecords::EllipsoidParticleEmitter, EmitterSetUp(effect.count) });
        level.components.push_back({ effect.object, &TypeRecords::ParticleAnimator, &SetUpAnimator });
        level.components.push_back({ effect.object, &TypeRecords::ParticleRenderer, RendererSetUp(materials.spark) });
    }
    level.objects.push_back({ kGameEmbersName, nullptr, true, kGameGoalPosition });
    level.components.push_back({ kGameEmbersName, &TypeRecords::ParticleSystem, &SetUpEmbers });
    level.components.push_back({ kGameEmbersName, &TypeRecords::ParticleSystemRenderer, TrailRendererSetUp(materials.ember, materials.trail) });
    level.components.push_back({ kGameEmbersName, &TypeRecords::Animator, PulseAnimatorSetUp(materials.embersPulse) });
    level.objects.push_back({ kGameEmberSparksName, kGameEmbersName, true, Vector3f() });
    level.components.push_back({ kGameEmberSparksName, &TypeRecords::ParticleSystem, DeathSparksSetUp(kEmberSparksLook) });
    level.components.push_back({ kGameEmberSparksName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.spark) });
    level.objects.push_back({ kGameCrystalsName, nullptr, true, kGamePlayerSpawnPosition });
    level.components.push_back({ kGameCrystalsName, &TypeRecords::ParticleSystem, &SetUpCrystals });
    level.components.push_back({ kGameCrystalsName, &TypeRecords::ParticleSystemRenderer, CrystalRendererSetUp(materials.spark, materials.gemMesh) });
    level.objects.push_back({ kGameMuzzleFlashName, kGamePlayerMuzzleNames[2], true, Vector3f() });
    level.components.push_back({ kGameMuzzleFlashName, &TypeRecords::ParticleSystem, &SetUpMuzzleFlash });
    level.components.push_back({ kGameMuzzleFlashName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.spark) });
    level.objects.push_back({ kGamePuffName, nullptr, false, Vector3f() });
    level.prefabs.push_back(kGamePuffName);
    level.components.push_back({ kGamePuffName, &TypeRecords::ParticleSystem, &SetUpPuff });
    level.components.push_back({ kGamePuffName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.spark) });
    level.objects.push_back({ kGamePuffLoopName, nullptr, true, kGameGoalPosition });
    level.behaviours.push_back({ kGamePuffLoopName, kPooledParticleLoopClass, true });
    level.objects.push_back({ kGameSparkleName, nullptr, true, kGameGoalPosition });
    level.components.push_back({ kGameSparkleName, &TypeRecords::ParticleSystem, &SetUpGoalSparkle });
    level.components.push_back({ kGameSparkleName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.star) });
    const std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    level.fill = [previous](const ScriptedLevelContents& contents) {
        return (!previous || previous(contents)) && BoundSparkleByGoal(contents) && LinkDeathSparks(contents, kGameMuzzleFlashName, kGameFlashSparksName) &&
            LinkDeathSparks(contents, kGameEmbersName, kGameEmberSparksName) && LinkFlashLights(contents) && AimFlashAlongMuzzle(contents) &&
            FillImpactSparks(contents);
    };
    if (TypeRecords::Light.factory != nullptr)
    {
        level.objects.push_back({ kGameFlashLightName, kGameMuzzleFlashName, false, Vector3f() });
        level.components.push_back({ kGameFlashLightName, &TypeRecords::Light, &SetUpFlashLightTemplate });
    }
    level.objects.push_back({ kGameFlashSparksName, kGameMuzzleFlashName, true, Vector3f() });
    level.components.push_back({ kGameFlashSparksName, &TypeRecords::ParticleSystem, DeathSparksSetUp(kFlashSparksLook) });
    level.components.push_back({ kGameFlashSparksName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.spark) });
    // The stop first, as the effect stages add the two.
    level.objects.push_back({ kGameImpactSparksName, kGameImpactBlastName, true, Vector3f() });
    level.components.push_back({ kGameImpactSparksName, &TypeRecords::ParticleSystem, &SetUpImpactSparks });
    level.components.push_back({ kGameImpactSparksName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materials.spark) });
    for (const char* className : { "TarvoGame.DelayedParticleStop", "TarvoGame.ParticleAutoDestroy" })
        level.behaviours.push_back({ kGameImpactSparksName, className, true });
    level.objects.push_back({ kGameBulletTrailName, kGamePlayerBulletName, true, Vector3f() });
    level.components.push_back({ kGameBulletTrailName, &TypeRecords::ParticleSystem, &SetUpBulletTrail });
    level.components.push_back({ kGameBulletTrailName, &TypeRecords::ParticleSystemRenderer, TrailRendererSetUp(materials.spark, materials.trail) });
}

bool FillGamePuffLoop(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::PooledParticleLoop> loop = BehaviourOf<TarvoGame::PooledParticleLoop>(contents, kGamePuffLoopName, kPooledParticleLoopClass);
    if (loop == nullptr)
        return false;
    loop->poolName = String::NewFromUTF8(GameTexts::kEffectsPoolName);
    loop->particlePrefab = ComponentOf<TarvoEngine::ParticleSystem>(contents, kGamePuffName, TypeRecords::ParticleSystem);
    loop->interval = kGamePuffInterval;
    return loop->particlePrefab != nullptr;
}
