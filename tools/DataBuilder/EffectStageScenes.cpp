/*
 * Builds two demo scenes in two phases. The Add functions only describe objects, components and
 * behaviours by name; later the scene's fill function looks up the made objects by those same
 * names and sets transforms, references and settings that the description leaves open. Meshes,
 * materials and visuals are made first and kept in one shared StageAssets, which the fill function
 * holds on to. A name changed or dropped in one phase therefore makes a lookup in the other come
 * back empty.
 */
#include "tools/DataBuilder/EffectStageScenes.h"

#include <cmath>
#include <memory>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"
#include "Scripts/Game/Showcase/EffectShowcase.h"
#include "Scripts/Game/Showcase/InstancePool.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "Scripts/Game/Showcase/PrefabBrowser.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/SceneKitDecal.h"
#include "tools/DataBuilder/ScorchDecalAssets.h"

const char kStageCameraName[] = "Main Camera";
const char kShowcaseObjectName[] = "Showcase";
const char kPrefabBrowserObjectName[] = "PrefabBrowser";
const char kPrefabPivotName[] = "OrbitPivot";
// The position in this table matters: 0 is the scorch decal, 1 the looping sparks, 2 and 4 the
// blasts, 3 the puff and 5 the light. AddShowcase and FillShowcase address the effects by these
// indices, so reordering the names needs changes in both.
const char* const kShowcaseEffectNames[kShowcaseEffectCount] = { "SoilScorch", "MetalSparkFountain", "PedestalHeatBlast", "CrateSandPuff",
    "WallConcreteBlastOnWall", "AttachedGlow" };
const char* const kBrowserPrefabNames[kBrowserPrefabCount] = { "SparkFountain", "SandPuff", "DustBlast" };

// The scenes' own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace EffectStageParts
{
namespace TG = TarvoGame;
using TarvoEngine::Vector3;

const char kWallGroupName[] = "ShowcaseWalls";
const char* const kWallNames[2] = { "WallLeft", "WallRight" };
const char kWallParentName[] = "WallParent";
const char kWallMarkName[] = "WallMark";
const char kPedestalName[] = "Pedestal";
const char kCrateName[] = "Crate";
const char kPoolName[] = "ShowcasePool";
const char kEffectBrowserName[] = "EffectBrowser";
const char kBrowserFloorName[] = "BrowserFloor";
const char kClickWallName[] = "ClickWall";
const char* const kBrowserChildNames[2] = { "BrowserSparks", "BrowserPuff" };
const char* const kEffectLabelNames[2] = { "EffectName", "EffectCounter" };
const char* const kPrefabLabelNames[2] = { "PrefabName", "PrefabCounter" };
const char kBrowserGroundName[] = "BrowserGround";
const char kPanelName[] = "PrefabPanel";
const char* const kPanelPrefabNames[2] = { "PanelSparks", "PanelDustBlast" };
// The prefab browser's ground and its panel's floor, side by side.
const Vector3f kPanelPosition(14.0f, -0.5f, 0.0f);
// The browser's floor is 10 wide, so it spans x from 25 to 35 and stays clear of the showcase
// floor, which spans -10 to 10.
const Vector3f kEffectBrowserPosition(30.0f, -0.5f, 0.0f);
// How many copies of each showcase effect the pool is told to hold.
constexpr int32_t kPooledCopies = 2;
constexpr float kBlastSize = 3.0f;

// Ground 1-4 then prop 1-4: concrete, metal, sand, soil.
const ColorRGBA32 kSurfaceColors[8] = { ColorRGBA32(150, 150, 150, 255), ColorRGBA32(120, 130, 150, 255), ColorRGBA32(220, 200, 140, 255),
    ColorRGBA32(110, 80, 50, 255), ColorRGBA32(180, 180, 180, 255), ColorRGBA32(160, 170, 190, 255), ColorRGBA32(240, 220, 170, 255),
    ColorRGBA32(140, 100, 70, 255) };
// Runs parallel to kSurfaceColors: MakeStageAssets reads both with one index, and the scenes pick
// materials by it, 0-3 for ground and 4-7 for props.
const char* const kSurfaceMaterialNames[8] = { "GroundConcrete", "GroundMetal", "GroundSand", "GroundSoil", "PropConcrete", "PropMetal", "PropSand",
    "PropSoil" };

// What a scene's meshes and materials are kept by, with them.
struct StageAssets
{
    std::shared_ptr<GameLevelVisuals> visuals;
    // Owns the quads, textures and materials made here. The pointers below are plain views into it
    // and are valid only while it lives.
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    Material* surfaces[8] = {};
    Mesh* flat = nullptr;
    Mesh* upright = nullptr;
};

// A material of the sprite shader over a small texture of the colour.
Material* MakeSurfaceMaterial(ScriptedLevel& scene, StageAssets& assets, const char* name, ColorRGBA32 color)
{
    // The texture is 4 by 4, so the colour list must have exactly 16 entries.
    Texture2D* texture = MakeVisualTexture(*assets.objects, name, 4, 4, std::vector<ColorRGBA32>(16, color));
    // The material refers to this texture, so the texture has to be among the scene's assets as
    // well.
    if (texture != nullptr)
        scene.assets.push_back(texture);
    Material* material =
        texture != nullptr ? static_cast<Material*>(assets.objects->Keep(Material::CreateMaterial(assets.visuals->builtins.spriteShader, 0))) : nullptr;
    if (material == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetCustomRenderQueue(kGameSpriteRenderQueue);
    // The slot holds the texture's instance ID and not a pointer, so the texture object must stay
    // alive alongside the material.
    material->GetWritableSavedProperties().m_TexEnvs[Varnith::MakeFastPropertyName("_MainTex")].m_Texture = texture->GetInstanceID();
    return material;
}

// The visuals, two quads (a flat one of a unit side facing up, an upright
// one facing the camera) and the eight surface materials as the scene's
// assets; false, logged, when one cannot be made.
bool MakeStageAssets(ScriptedLevel& scene, StageAssets& assets)
{
    // This has to come first: it assigns the scene's asset list, which would drop anything added
    // before, and the surface materials below need the sprite shader from these visuals.
    assets.visuals = AddDemoSceneVisuals(scene);
    if (!assets.visuals)
        return false;
    // The vertices lie at y 0.5, level with the top of the unit box that AddFloor puts on the same
    // object. A floor placed at y -0.5 thus shows its surface at y 0, where its collider ends.
    assets.flat = MakeStageQuad(*assets.objects, "StageFloorQuad",
        { Vector3f(-0.5f, 0.5f, -0.5f), Vector3f(-0.5f, 0.5f, 0.5f), Vector3f(0.5f, 0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f) });
    assets.upright = MakeStageQuad(*assets.objects, "StageUprightQuad",
        { Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-0.5f, 0.5f, 0.0f), Vector3f(0.5f, -0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f) });
    if (assets.flat == nullptr || assets.upright == nullptr)
        return false;
    scene.assets.push_back(assets.flat);
    scene.assets.push_back(assets.upright);
    for (int32_t i = 0; i < 8; ++i)
    {
        // The first failure stops the loop. Assets already added stay in the scene, but the caller
        // then gets false and its fill function fails.
        assets.surfaces[i] = MakeSurfaceMaterial(scene, assets, kSurfaceMaterialNames[i], kSurfaceColors[i]);
        if (assets.surfaces[i] == nullptr)
            return false;
        scene.assets.push_back(assets.surfaces[i]);
    }
    return true;
}

void AddQuad(ScriptedLevel& scene, const char* name, const char* parent, Vector3f position, Mesh* mesh, Material* material)
{
    scene.objects.push_back({ name, parent, true, position });
    scene.components.push_back(StageMeshFilter(name, mesh));
    scene.components.push_back(StageRenderer(name, &TypeRecords::MeshRenderer, material));
}

// A floor of the size, its top at the object's y + half its height: the
// flat quad scaled by the fill, and a box collider of the same size.
void AddFloor(ScriptedLevel& scene, const StageAssets& assets, const char* name, Vector3f position, Material* material)
{
    // Quad and collider both have unit size here; ScaleFloor later widens the object, and so the
    // two together.
    AddQuad(scene, name, nullptr, position, assets.flat, material);
    scene.components.push_back(DemoSolidBox(name, Vector3f(1.0f, 1.0f, 1.0f)));
}

// Sparks rising from the object, twenty a second living a second; looping
// or a half-second puff.
std::function<bool(Object&)> SparksSetUp(bool looping)
{
    // The flag is captured by value, since the set-up runs when the component is made. An object
    // of another class makes it return false.
    return [looping](Object& object) {
        ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
        if (system == nullptr)
            return false;
        system->GetSettings().looping = looping;
        system->GetSettings().playOnAwake = true;
        // Both kinds emit about 20 particles in one pass: the loop 20 a second for 1 second, the
        // puff 40 a second for half a second.
        system->GetSettings().lengthInSec = looping ? 1.0f : 0.5f;
        ParticleSystemModules& modules = system->GetModules();
        modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 1.0f);
        modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 2.0f);
        modules.initial.startSize.Reset(MinMaxCurve::ModeConstant, 0.3f);
        modules.emission.SetEnabled(true);
        modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, looping ? 20.0f : 40.0f);
        return true;
    };
}

void AddSparks(ScriptedLevel& scene, const StageAssets& assets, const char* name, const char* parent, Vector3f position, bool active, bool looping)
{
    scene.objects.push_back({ name, parent, active, position });
    scene.components.push_back({ name, &TypeRecords::ParticleSystem, SparksSetUp(looping) });
    scene.components.push_back(StageRenderer(name, &TypeRecords::ParticleSystemRenderer, assets.visuals->particleMaterial));
}

void AddBlast(ScriptedLevel& scene, const char* name, const char* parent, Vector3f position, bool active)
{
    // Only the behaviours are named here. Their fields cannot be set until the objects exist, so
    // each name added through this function also has to be passed to FillBlasts to get its size.
    scene.objects.push_back({ name, parent, active, position });
    scene.behaviours.push_back({ name, "TarvoGame.Blast", true });
    scene.behaviours.push_back({ name, "TarvoGame.RandomStartRotation", true });
}

// The stage camera looking down at the target.
void AddStageCamera(ScriptedLevel& scene, Vector3f target)
{
    // The offset uses the same rise and back distances from which FillCamera derives the pitch.
    // Changing one place alone would turn the camera's aim away from the target.
    scene.objects.push_back({ kStageCameraName, nullptr, true, target + Vector3f(0.0f, kStageCameraRise, -kStageCameraBack) });
    scene.components.push_back(DemoCamera(kStageCameraName));
    scene.components.push_back({ kStageCameraName, &TypeRecords::GUILayer, nullptr });
}

void AddLabels(ScriptedLevel& scene, const char* const (&names)[2])
{
    for (int32_t i = 0; i < 2; ++i)
    {
        // The first label stands at y 0.12 and the second at 0.12 - 0.05 = 0.07, one line below
        // it.
        scene.objects.push_back({ names[i], nullptr, true, Vector3f(0.02f, 0.12f - 0.05f * i, 0.0f) });
        scene.components.push_back({ names[i], &TypeRecords::GUIText, nullptr });
    }
}

// Script fields hold script-side references, so the native material is passed on as its scripting
// wrapper.
Ref<TarvoEngine::Material> MaterialOf(Material* material) { return ScriptOf<TarvoEngine::Material>(Scripting::GetScriptingWrapper(material)); }

// Collects the named objects into a script array in the order of the names. One missing object
// gives a null array instead of one with a gap, so callers can test the whole list with a single
// null check. The names must hold at least count entries.
Ref<Array<Ref<TarvoEngine::GameObject>>> ObjectsNamed(const ScriptedLevelContents& contents, const char* const* names, int32_t count)
{
    Ref<Array<Ref<TarvoEngine::GameObject>>> objects = Array<Ref<TarvoEngine::GameObject>>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        objects->Set(i, GameObjectOf(contents, names[i]));
        if (!objects->Get(i))
            return Ref<Array<Ref<TarvoEngine::GameObject>>>();
    }
    return objects;
}

bool FillCamera(const ScriptedLevelContents& contents)
{
    Ref<TarvoEngine::Transform> camera = TransformOf(contents, kStageCameraName);
    if (camera == nullptr || !SetGameTag(contents, kStageCameraName, GameTexts::kMainCameraTag))
        return false;
    // The angle whose tangent is rise over back points the camera at its target; the factor turns
    // radians into degrees. With equal rise and back the pitch would be 45 degrees.
    camera->set_eulerAngles(Vector3(std::atan2(kStageCameraRise, kStageCameraBack) * 57.29578f, 0.0f, 0.0f));
    return true;
}

// Floors of side `side`: the flat quad and its box scaled alike.
bool ScaleFloor(const ScriptedLevelContents& contents, const char* name, float side)
{
    Ref<TarvoEngine::Transform> floor = TransformOf(contents, name);
    if (floor == nullptr)
        return false;
    // The height stays 1: the visible quad lies half a unit above the object's centre, so another
    // y scale would move the walking surface away from y 0.
    floor->set_localScale(Vector3(side, 1.0f, side));
    return true;
}

// Gives the named blasts their common size and stops at the first one missing. A true result also
// tells the caller that each named object has its Blast behaviour.
bool FillBlasts(const ScriptedLevelContents& contents, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        Ref<TG::Blast> blast = BehaviourOf<TG::Blast>(contents, name, "TarvoGame.Blast");
        if (blast == nullptr)
            return false;
        blast->size = kBlastSize;
    }
    return true;
}

// Describes the showcase, its pool and the effect browser beside it. Nothing is looked up here,
// and the behaviours' references stay unset until FillShowcase.
void AddShowcase(ScriptedLevel& scene, const StageAssets& assets)
{
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    AddStageCamera(scene, origin);
    // The floor object itself carries the showcase behaviour, so FillShowcase finds both under one
    // name. It has no children, which the scaling of the floor would stretch.
    AddFloor(scene, assets, kShowcaseObjectName, Vector3f(0.0f, -0.5f, 0.0f), assets.surfaces[3]);
    scene.behaviours.push_back({ kShowcaseObjectName, "TarvoGame.EffectShowcase", true });
    scene.objects.push_back({ kWallGroupName, nullptr, true, Vector3f(0.0f, 2.0f, 6.0f) });
    // The two walls get x -2.5 and 2.5, five units apart and centred on the group.
    for (int32_t i = 0; i < 2; ++i)
        AddQuad(scene, kWallNames[i], kWallGroupName, Vector3f(-2.5f + 5.0f * i, 0.0f, 0.0f), assets.upright, assets.surfaces[7]);
    // Stands at z 5.9 against the wall group's 6, so that a mark under it does not share the
    // walls' plane.
    scene.objects.push_back({ kWallParentName, nullptr, true, Vector3f(0.0f, 2.0f, 5.9f) });
    AddQuad(scene, kWallMarkName, kWallParentName, origin, assets.upright, assets.visuals->particleMaterial);
    AddQuad(scene, kPedestalName, nullptr, Vector3f(-4.0f, 1.0f, 2.0f), assets.upright, assets.surfaces[4]);
    AddQuad(scene, kCrateName, nullptr, Vector3f(4.0f, 0.5f, 2.0f), assets.upright, assets.surfaces[6]);
    // The effects, prefabs the pool preloads.
    // The scorch draws its sheet with the scene's own tinted-texture
    // shader: the sprite shader would ignore the decal's fade.
    Material* scorch = AddScorchMaterial(scene, *assets.objects, AddTintedTextureShader(scene, *assets.objects), "SoilScorch", kDemoScorchRenderQueue);
    AddQuad(scene, kShowcaseEffectNames[0], nullptr, Vector3f(0.0f, 0.01f, 0.0f), assets.flat, scorch);
    scene.behaviours.push_back({ kShowcaseEffectNames[0], "TarvoGame.SpriteSheetDecal", true });
    scene.behaviours.push_back({ kShowcaseEffectNames[0], "TarvoGame.RandomStartRotation", true });
    AddSparks(scene, assets, kShowcaseEffectNames[1], nullptr, Vector3f(0.0f, 0.2f, 0.0f), true, true);
    AddBlast(scene, kShowcaseEffectNames[2], nullptr, Vector3f(0.0f, 0.5f, 0.0f), true);
    AddSparks(scene, assets, kShowcaseEffectNames[3], nullptr, Vector3f(0.0f, 0.2f, 0.0f), true, false);
    AddBlast(scene, kShowcaseEffectNames[4], nullptr, Vector3f(0.0f, 2.0f, 5.8f), true);
    // The glow is a light without a mesh. Its fade and its timed end come from the two behaviours
    // below, and FillShowcase sets the lifetime.
    scene.objects.push_back({ kShowcaseEffectNames[5], nullptr, true, Vector3f(0.0f, 1.0f, 0.0f) });
    scene.components.push_back({ kShowcaseEffectNames[5], &TypeRecords::Light, nullptr });
    for (const char* className : { "TarvoGame.LightFade", "TarvoGame.TimedDestroy" })
        scene.behaviours.push_back({ kShowcaseEffectNames[5], className, true });
    // The whole table becomes prefabs, so a name added to it also needs an object described above.
    for (const char* name : kShowcaseEffectNames)
        scene.prefabs.push_back(name);
    scene.objects.push_back({ kPoolName, nullptr, true, origin });
    scene.behaviours.push_back({ kPoolName, "TarvoGame.InstancePool", true });

    // The browser beside it: its effects are its children and one of the
    // showcase's prefabs; a wall behind its floor places along its face.
    AddFloor(scene, assets, kBrowserFloorName, kEffectBrowserPosition, assets.surfaces[3]);
    // The browser is an object apart from its floor, though at the same position. The floor is
    // scaled by 10 in x and z, and effects parented to it would be stretched with it.
    scene.objects.push_back({ kEffectBrowserName, nullptr, true, kEffectBrowserPosition });
    scene.behaviours.push_back({ kEffectBrowserName, "TarvoGame.EffectBrowser", true });
    // The browser's own effects start inactive. The sparks have playOnAwake set, so an active
    // child would begin to play as soon as the scene loads.
    AddSparks(scene, assets, kBrowserChildNames[0], kEffectBrowserName, Vector3f(0.0f, 0.7f, 0.0f), false, true);
    AddSparks(scene, assets, kBrowserChildNames[1], kEffectBrowserName, Vector3f(0.0f, 0.7f, 0.0f), false, false);
    AddLabels(scene, kEffectLabelNames);
    // The centre comes to (30, 2.5, 6). With the scale of 10 by 6 from FillShowcase the wall
    // covers x 25 to 35 and y -0.5 to 5.5, behind the floor, whose far edge is at z 5.
    AddQuad(scene, kClickWallName, nullptr, kEffectBrowserPosition + Vector3f(0.0f, 3.0f, 6.0f), assets.upright, assets.surfaces[5]);
    scene.components.push_back(DemoSolidBox(kClickWallName, Vector3f(1.0f, 1.0f, 0.1f)));
    scene.behaviours.push_back({ kClickWallName, "TarvoGame.SurfaceClickSpawner", true });
}

// Connects the objects described by AddShowcase. The behaviours are looked up and checked before a
// field is written through them; references stored later are checked in the final return. False
// makes the scene's fill fail.
bool FillShowcase(const ScriptedLevelContents& contents, const StageAssets& assets)
{
    ScriptFrameScope frame;
    Ref<TG::EffectShowcase> showcase = BehaviourOf<TG::EffectShowcase>(contents, kShowcaseObjectName, "TarvoGame.EffectShowcase");
    Ref<TG::EffectBrowser> browser = BehaviourOf<TG::EffectBrowser>(contents, kEffectBrowserName, "TarvoGame.EffectBrowser");
    Ref<TG::InstancePool> pool = BehaviourOf<TG::InstancePool>(contents, kPoolName, "TarvoGame.InstancePool");
    Ref<TG::SpriteSheetDecal> decal = BehaviourOf<TG::SpriteSheetDecal>(contents, kShowcaseEffectNames[0], "TarvoGame.SpriteSheetDecal");
    Ref<TG::SurfaceClickSpawner> spawner = BehaviourOf<TG::SurfaceClickSpawner>(contents, kClickWallName, "TarvoGame.SurfaceClickSpawner");
    Ref<TG::TimedDestroy> glowEnd = BehaviourOf<TG::TimedDestroy>(contents, kShowcaseEffectNames[5], "TarvoGame.TimedDestroy");
    Ref<TarvoEngine::Transform> wall = TransformOf(contents, kClickWallName);
    // The order of these tests is free, but they must all pass before the writes below, which use
    // the references without further checks.
    if (showcase == nullptr || browser == nullptr || pool == nullptr || decal == nullptr || spawner == nullptr || glowEnd == nullptr || wall == nullptr ||
        !FillCamera(contents) || !ScaleFloor(contents, kShowcaseObjectName, 20.0f) || !ScaleFloor(contents, kBrowserFloorName, 10.0f) ||
        !FillBlasts(contents, { kShowcaseEffectNames[2], kShowcaseEffectNames[4] }))
        return false;
    // Scales the unit quad and its 1 by 1 by 0.1 box together, giving a collider of 10 by 6 by
    // 0.1.
    wall->set_localScale(Vector3(10.0f, 6.0f, 1.0f));
    // No null check is needed here, because FillBlasts has just found this same behaviour. Only
    // this blast gets the heatwave; the one on the wall keeps its default.
    BehaviourOf<TG::Blast>(contents, kShowcaseEffectNames[2], "TarvoGame.Blast")->createHeatwave = true;
    decal->columns = float(kGameScorchColumns);
    decal->rows = float(kGameScorchRows);
    decal->randomRotation = true;
    glowEnd->lifetime = 2.0f;
    // Showcase and browser share the base EffectStage, so one loop sets their common fields. Both
    // end up referring to the same walls, props and materials.
    Ref<TG::EffectStage> stages[2] = { showcase, browser };
    for (const Ref<TG::EffectStage>& stage : stages)
    {
        stage->wallGroup = GameObjectOf(contents, kWallGroupName);
        stage->wallParent = GameObjectOf(contents, kWallParentName);
        stage->rotatingProp = GameObjectOf(contents, kPedestalName);
        stage->secondProp = GameObjectOf(contents, kCrateName);
        stage->groundMaterial1 = MaterialOf(assets.surfaces[0]);
        stage->groundMaterial2 = MaterialOf(assets.surfaces[1]);
        stage->groundMaterial3 = MaterialOf(assets.surfaces[2]);
        stage->groundMaterial4 = MaterialOf(assets.surfaces[3]);
        stage->propMaterial1 = MaterialOf(assets.surfaces[4]);
        stage->propMaterial2 = MaterialOf(assets.surfaces[5]);
        stage->propMaterial3 = MaterialOf(assets.surfaces[6]);
        stage->propMaterial4 = MaterialOf(assets.surfaces[7]);
    }
    // Keeps the order of kShowcaseEffectNames. A missing effect leaves this null, which the return
    // below turns into failure.
    showcase->effectPrefabs = ObjectsNamed(contents, kShowcaseEffectNames, kShowcaseEffectCount);
    pool->prefabs = showcase->effectPrefabs;
    // Counts run parallel to the pool's prefabs, entry i belonging to prefab i, so both must have
    // the same length. Six effects with 2 copies make 12 instances.
    pool->counts = Array<int32_t>::New(kShowcaseEffectCount);
    for (int32_t i = 0; i < kShowcaseEffectCount; ++i)
        (*pool->counts)[i] = kPooledCopies;
    // A count of 1 takes just the first name, the scorch decal, as the browser's extra effect
    // beside its own children.
    browser->extraPrefabs = ObjectsNamed(contents, kShowcaseEffectNames, 1);
    browser->effectNameLabel = ComponentOf<TarvoEngine::GUIText>(contents, kEffectLabelNames[0], TypeRecords::GUIText);
    browser->effectCounterLabel = ComponentOf<TarvoEngine::GUIText>(contents, kEffectLabelNames[1], TypeRecords::GUIText);
    browser->groundObject = GameObjectOf(contents, kBrowserFloorName);
    // The field takes a general collider, but the lookup names BoxCollider, the class that
    // DemoSolidBox added to the floor.
    browser->groundCollider = ComponentOf<TarvoEngine::Collider>(contents, kBrowserFloorName, TypeRecords::BoxCollider);
    // The crate belongs to the showcase's side, yet it is the browser that toggles its renderer.
    browser->toggledRenderer = ComponentOf<TarvoEngine::Renderer>(contents, kCrateName, TypeRecords::MeshRenderer);
    // Clicks on the wall need a browser to act on, and this link provides it.
    spawner->browser = browser;
    return showcase->effectPrefabs != nullptr && browser->extraPrefabs != nullptr && browser->effectNameLabel != nullptr &&
        browser->effectCounterLabel != nullptr && browser->groundCollider != nullptr && browser->toggledRenderer != nullptr;
}

// Describes the prefab browser around the origin and the showcase panel to its right. The camera
// orbits here, so it gets a pivot object of its own at the point it looks at.
void AddPrefabStages(ScriptedLevel& scene, const StageAssets& assets)
{
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    AddStageCamera(scene, origin);
    scene.behaviours.push_back({ kStageCameraName, "TarvoGame.CameraOrbit", true });
    scene.objects.push_back({ kPrefabPivotName, nullptr, true, origin });
    AddFloor(scene, assets, kBrowserGroundName, Vector3f(0.0f, -0.5f, 0.0f), assets.surfaces[0]);
    scene.objects.push_back({ kPrefabBrowserObjectName, nullptr, true, origin });
    scene.behaviours.push_back({ kPrefabBrowserObjectName, "TarvoGame.PrefabBrowser", true });
    // These three are inactive children of the browser, whereas the panel's two below are active
    // root objects listed as prefabs. As with the effect browser, the parent is separate from the
    // scaled ground.
    AddSparks(scene, assets, kBrowserPrefabNames[0], kPrefabBrowserObjectName, Vector3f(0.0f, 0.5f, 0.0f), false, true);
    AddSparks(scene, assets, kBrowserPrefabNames[1], kPrefabBrowserObjectName, Vector3f(0.0f, 0.5f, 0.0f), false, false);
    AddBlast(scene, kBrowserPrefabNames[2], kPrefabBrowserObjectName, Vector3f(0.0f, 1.0f, 0.0f), false);
    AddLabels(scene, kPrefabLabelNames);
    // The panel's floor beside the browser's ground, and its own prefabs.
    AddFloor(scene, assets, kPanelName, kPanelPosition, assets.surfaces[2]);
    scene.behaviours.push_back({ kPanelName, "TarvoGame.ShowcasePanel", true });
    AddSparks(scene, assets, kPanelPrefabNames[0], nullptr, Vector3f(0.0f, 0.5f, 0.0f), true, true);
    AddBlast(scene, kPanelPrefabNames[1], nullptr, Vector3f(0.0f, 1.0f, 0.0f), true);
    for (const char* name : kPanelPrefabNames)
        scene.prefabs.push_back(name);
}

// Works like FillShowcase: behaviours are checked before use, and references stored in their
// fields are checked at the end.
bool FillPrefabStages(const ScriptedLevelContents& contents, const StageAssets& assets)
{
    ScriptFrameScope frame;
    Ref<TG::PrefabBrowser> browser = BehaviourOf<TG::PrefabBrowser>(contents, kPrefabBrowserObjectName, "TarvoGame.PrefabBrowser");
    Ref<TG::ShowcasePanel> panel = BehaviourOf<TG::ShowcasePanel>(contents, kPanelName, "TarvoGame.ShowcasePanel");
    Ref<TG::CameraOrbit> orbit = BehaviourOf<TG::CameraOrbit>(contents, kStageCameraName, "TarvoGame.CameraOrbit");
    // The ground, 12 wide, reaches x 6, while the panel's floor, 10 wide around x 14, begins at 9.
    // Larger sides could make the two overlap.
    if (browser == nullptr || panel == nullptr || orbit == nullptr || !FillCamera(contents) || !ScaleFloor(contents, kBrowserGroundName, 12.0f) ||
        !ScaleFloor(contents, kPanelName, 10.0f) || !FillBlasts(contents, { kBrowserPrefabNames[2], kPanelPrefabNames[1] }))
        return false;
    orbit->pivot = TransformOf(contents, kPrefabPivotName);
    browser->nameLabel = ComponentOf<TarvoEngine::GUIText>(contents, kPrefabLabelNames[0], TypeRecords::GUIText);
    browser->counterLabel = ComponentOf<TarvoEngine::GUIText>(contents, kPrefabLabelNames[1], TypeRecords::GUIText);
    // Collider and toggled renderer both come from the ground object, so hiding the ground's
    // picture leaves its collider a separate matter.
    browser->groundCollider = ComponentOf<TarvoEngine::Collider>(contents, kBrowserGroundName, TypeRecords::BoxCollider);
    browser->toggledRenderer = ComponentOf<TarvoEngine::Renderer>(contents, kBrowserGroundName, TypeRecords::MeshRenderer);
    panel->prefabs = ObjectsNamed(contents, kPanelPrefabNames, 2);
    // Surfaces 2 and 3 are the sand and soil ground materials.
    panel->groundMaterialA = MaterialOf(assets.surfaces[2]);
    panel->groundMaterialB = MaterialOf(assets.surfaces[3]);
    return orbit->pivot != nullptr && browser->nameLabel != nullptr && browser->counterLabel != nullptr && browser->groundCollider != nullptr &&
        browser->toggledRenderer != nullptr && panel->prefabs != nullptr;
}
}

ScriptedLevel EffectShowcaseScene()
{
    using namespace EffectStageParts;
    ScriptedLevel scene;
    // Shared ownership lets the assets outlive this function: the fill function copies the pointer
    // and travels with the returned scene.
    std::shared_ptr<StageAssets> assets = std::make_shared<StageAssets>();
    const bool made = MakeStageAssets(scene, *assets);
    if (made)
        AddShowcase(scene, *assets);
    // A failure while making the assets cannot be returned directly, so it is remembered in made
    // and reported when the fill runs. In that case the scene has no stage objects, and the test
    // on made keeps FillShowcase from being called.
    scene.fill = [made, assets](const ScriptedLevelContents& contents) { return made && FillShowcase(contents, *assets); };
    return scene;
}

ScriptedLevel PrefabBrowserScene()
{
    using namespace EffectStageParts;
    ScriptedLevel scene;
    std::shared_ptr<StageAssets> assets = std::make_shared<StageAssets>();
    const bool made = MakeStageAssets(scene, *assets);
    if (made)
        AddPrefabStages(scene, *assets);
    // Captures its own assets, separate from the showcase scene's, so the two scenes can be built
    // and released independently.
    scene.fill = [made, assets](const ScriptedLevelContents& contents) { return made && FillPrefabStages(contents, *assets); };
    return scene;
}
