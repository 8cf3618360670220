#include "tools/DataBuilder/GameLevelParticles.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Mesh/Mesh.h"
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
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

const ColorRGBA32 kGameSparkColor(255, 200, 90, 255);
const ColorRGBA32 kGameEmberColor(255, 153, 51, 255);
const ColorRGBA32 kGameCrystalColor(80, 220, 255, 255);
const char kGameEmbersName[] = "Embers";
const char kGameCrystalsName[] = "Crystals";
const char kGameMuzzleFlashName[] = "MuzzleFlash";

namespace
{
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
    ParticleSystemMainSettings& settings = system->GetSettings();
    settings.looping = true;
    settings.playOnAwake = true;
    settings.autoRandomSeed = false;
    settings.randomSeed = kGameEmbersSeed;
    settings.lengthInSec = 5.0f;
    ParticleSystemModules& modules = system->GetModules();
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
    return true;
}

std::function<bool(Object&)> RendererSetUp(int32_t material);

// Crystals at the spawn point: two a second, living 3 s, rising slowly
// straight up in world space.
bool SetUpCrystals(Object& object)
{
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemMainSettings& settings = system->GetSettings();
    settings.looping = true;
    settings.playOnAwake = true;
    settings.autoRandomSeed = false;
    settings.randomSeed = kGameCrystalsSeed;
    settings.moveWithTransform = kParticleSimulationWorld;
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
// a narrow cone along the muzzle's forward axis, in world space, carried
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
    return true;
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

std::vector<ColorRGBA32> DrawSoftDisc(int32_t side)
{
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(255, 255, 255, 0));
    const float radius = float(side) * 0.5f;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            const float edge = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / radius);
            pixels[size_t(y) * size_t(side) + size_t(x)].a = uint8_t(255.0f * std::min(1.0f, edge * 2.0f) + 0.5f);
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

void AddGameParticleEffects(ScriptedLevel& level, int32_t materialInstanceID, int32_t gemMeshInstanceID)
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
        level.components.push_back({ effect.object, &TypeRecords::ParticleRenderer, RendererSetUp(materialInstanceID) });
    }
    level.objects.push_back({ kGameEmbersName, nullptr, true, kGameGoalPosition });
    level.components.push_back({ kGameEmbersName, &TypeRecords::ParticleSystem, &SetUpEmbers });
    level.components.push_back({ kGameEmbersName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materialInstanceID) });
    level.objects.push_back({ kGameCrystalsName, nullptr, true, kGamePlayerSpawnPosition });
    level.components.push_back({ kGameCrystalsName, &TypeRecords::ParticleSystem, &SetUpCrystals });
    level.components.push_back({ kGameCrystalsName, &TypeRecords::ParticleSystemRenderer, CrystalRendererSetUp(materialInstanceID, gemMeshInstanceID) });
    level.objects.push_back({ kGameMuzzleFlashName, kGamePlayerMuzzleNames[2], true, Vector3f() });
    level.components.push_back({ kGameMuzzleFlashName, &TypeRecords::ParticleSystem, &SetUpMuzzleFlash });
    level.components.push_back({ kGameMuzzleFlashName, &TypeRecords::ParticleSystemRenderer, RendererSetUp(materialInstanceID) });
}
