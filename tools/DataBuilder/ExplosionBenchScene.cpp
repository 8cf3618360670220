/*
 * Builds the scene in two steps tied together by object names. First the lists of a ScriptedLevel
 * are filled with objects, components, behaviours and prefab names, then a fill callback looks the
 * same names up in the finished contents and sets the script fields that the lists can't carry. A
 * name or class constant therefore has to serve both steps unchanged. The shared visuals feed
 * both: sprites go into the lists, materials into the callback. When they can't be made, the
 * callback reports failure.
 */
#include "tools/DataBuilder/ExplosionBenchScene.h"

#include <algorithm>
#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"
#include "Scripts/Game/Effects/ExplosionBench.h"
#include "Scripts/Game/Effects/RandomTimedEmitter.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kBenchObjectName[] = "ExplosionBench";
const char kBenchCameraName[] = "Main Camera";
const char kBenchWallName[] = "BenchWall";
// The order carries meaning: FillExplosions gives index 1 the heatwave, and index 2 gets the dust
// and spray parts and the smaller size. The bench's own array keeps this order too.
const char* const kBenchExplosionNames[kBenchExplosionCount] = { "BenchBlast", "BenchHeatBlast", "BenchDebrisBlast" };
const char kBenchDebrisName[] = "BenchDebris";
const char* const kBenchFireColumnNames[2] = { "FireColumnLeft", "FireColumnRight" };

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace ExplosionBenchParts
{
const char kBenchClass[] = "TarvoGame.ExplosionTestBench";
const char kBlastClass[] = "TarvoGame.Blast";
const char kDustClass[] = "TarvoGame.BlastDust";
const char kSprayClass[] = "TarvoGame.BlastSpray";
const char kEmitterClass[] = "TarvoGame.RandomTimedEmitter";
const char kWallBodyName[] = "BenchWallBody";
const char kFloorName[] = "BenchFloor";

// The wall's body stands on the floor, centred in front of the camera: the
// prefab's origin is the bench's wall position, its left foot.
const Vector3f kWallBodyOffset(7.0f, 6.0f, 0.0f);
// The target sprite (two units across) drawn twelve wide.
const float kWallScale = 6.0f;
// The centre lies half the slab's thickness under its top: -12 - 0.5 = -12.5, with kFloorSize one
// unit high. In depth the slab runs from 40 - 50 = -10 to 90, so the fire columns at 50 stand on
// it.
const Vector3f kFloorPosition(0.0f, kBenchFloorTop - 0.5f, 40.0f);
const Vector3f kFloorSize(80.0f, 1.0f, 100.0f);
const Vector3f kFireColumnPositions[2] = { Vector3f(-14.0f, kBenchFloorTop, 50.0f), Vector3f(14.0f, kBenchFloorTop, 50.0f) };
// The columns burn a while after a short random wait.
const float kFireStartDelayMax = 1.5f;
const float kFireStopDelayMin = 40.0f;
const float kFireStopDelayMax = 60.0f;
// The debris explosion is smaller; its spray throws copies two units wide
// at most (the part's size is in thirtieths of the composer's).
const float kDebrisBlastSize = 4.0f;
const float kDebrisSpraySize = 15.0f;
const float kDebrisMinScale = 0.5f;

// A fire column's flames: rising, orange fading to clear, never ending.
bool SetUpFireEmitter(Object& object)
{
    // The set-up is handed a plain Object, so the cast checks its type first; on a mismatch
    // nothing has been written.
    EllipsoidParticleEmitter* emitter = dynamic_cast<EllipsoidParticleEmitter*>(&object);
    if (emitter == nullptr)
        return false;
    emitter->m_Emit = true;
    emitter->m_OneShot = false;
    // 20 to 30 new particles a second, each living 0.6 to 1 second, keep roughly 12 to 30 flames
    // alive in a column.
    emitter->minEmission = 20.0f;
    emitter->maxEmission = 30.0f;
    emitter->minEnergy = 0.6f;
    emitter->maxEnergy = 1.0f;
    emitter->minSize = 0.8f;
    emitter->maxSize = 1.4f;
    // Over its life a flame climbs about 0.6 * 3 = 1.8 to 1 * 3 = 3 units, before the random part
    // is added.
    emitter->worldVelocity = Vector3f(0.0f, 3.0f, 0.0f);
    emitter->rndVelocity = Vector3f(0.5f, 0.5f, 0.0f);
    emitter->m_Ellipsoid = Vector3f(0.5f, 0.1f, 0.5f);
    return true;
}

// The colour keys are spread over a particle's life. Alpha drops from 255 to 0 along them, so a
// flame has faded out by the time it dies instead of vanishing abruptly.
bool SetUpFireAnimator(Object& object)
{
    ParticleAnimator* animator = dynamic_cast<ParticleAnimator*>(&object);
    if (animator == nullptr)
        return false;
    const ColorRGBA32 keys[kColorKeyCount] = { ColorRGBA32(255, 220, 120, 255), ColorRGBA32(255, 160, 50, 230), ColorRGBA32(240, 90, 20, 170),
        ColorRGBA32(150, 40, 10, 90), ColorRGBA32(60, 20, 10, 0) };
    std::copy(keys, keys + kColorKeyCount, animator->colorAnimation);
    animator->m_DoesAnimateColor = true;
    animator->sizeGrow = 0.3f;
    // With autodestruct on, the column's object would be destroyed once its last particle died,
    // and its timed emitter with it.
    animator->SetAutodestruct(false);
    return true;
}

// Only describes the scene; no object exists yet. Each object is listed ahead of the components
// and behaviours that name it, and the wall ahead of its body.
void AddBenchObjects(ScriptedLevel& level, const GameLevelVisuals& visuals)
{
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    // The place comes from the bench's own constant, so the starting view agrees with its near
    // place. The matching angles follow in FillBench, as an entry here holds a position only.
    level.objects.push_back({ kBenchCameraName, nullptr, true, DemoVector(TarvoGame::ExplosionTestBench::kNearCameraPosition) });
    level.components.push_back(DemoCamera(kBenchCameraName));
    level.objects.push_back({ kFloorName, nullptr, true, kFloorPosition });
    level.components.push_back(DemoSolidBox(kFloorName, kFloorSize));
    level.objects.push_back({ kBenchObjectName, nullptr, true, origin });
    level.behaviours.push_back({ kBenchObjectName, kBenchClass, true });

    // Prefabs: active, so that a new copy wakes (and explodes) at once.
    level.objects.push_back({ kBenchWallName, nullptr, true, origin });
    level.objects.push_back({ kWallBodyName, kBenchWallName, true, kWallBodyOffset });
    level.components.push_back({ kWallBodyName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteFireButton) });
    // Sized before scaling: FillBench scales the body by 6 in x and y and by 1 in z, making the
    // box 12 by 12 by 0.2. Centred 6 above the prefab's origin, it reaches down to exactly that
    // origin's height.
    level.components.push_back(DemoSolidBox(kWallBodyName, Vector3f(2.0f, 2.0f, 0.2f)));
    // Only the root is named; the body belongs to it through its parent entry.
    level.prefabs.push_back(kBenchWallName);
    for (const char* name : kBenchExplosionNames)
    {
        level.objects.push_back({ name, nullptr, true, origin });
        level.behaviours.push_back({ name, kBlastClass, true });
        level.prefabs.push_back(name);
    }
    // Both parts sit on the same object as the third Blast, where FillExplosions looks for them by
    // that name and their class.
    level.behaviours.push_back({ kBenchExplosionNames[2], kDustClass, true });
    level.behaviours.push_back({ kBenchExplosionNames[2], kSprayClass, true });
    level.objects.push_back({ kBenchDebrisName, nullptr, true, origin });
    level.components.push_back({ kBenchDebrisName, &TypeRecords::Rigidbody, nullptr });
    // The unchecked cast holds only as long as this entry names SphereCollider as its type.
    level.components.push_back({ kBenchDebrisName, &TypeRecords::SphereCollider, [](Object& collider) {
                                    static_cast<SphereCollider&>(collider).SetRadius(0.3f);
                                    return true;
                                } });
    level.components.push_back({ kBenchDebrisName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    level.prefabs.push_back(kBenchDebrisName);

    for (int32_t i = 0; i < 2; ++i)
    {
        const char* name = kBenchFireColumnNames[i];
        level.objects.push_back({ name, nullptr, true, kFireColumnPositions[i] });
        // The emitter spawns the flames, the animator recolours and grows them, the renderer draws
        // them. The materials aren't set here but on the RandomTimedEmitter, in FillBench.
        level.components.push_back({ name, &TypeRecords::EllipsoidParticleEmitter, &SetUpFireEmitter });
        level.components.push_back({ name, &TypeRecords::ParticleAnimator, &SetUpFireAnimator });
        level.components.push_back({ name, &TypeRecords::ParticleRenderer, nullptr });
        level.behaviours.push_back({ name, kEmitterClass, true });
    }
}

// Turns an engine material into the script-side reference that a script's field can hold.
Ref<TarvoEngine::Material> MaterialScript(Material* material) { return ScriptOf<TarvoEngine::Material>(Scripting::GetScriptingWrapper(material)); }

// Runs inside FillBench's frame scope. It stops at the first part it can't find, and fields set up
// to then keep their new values.
bool FillExplosions(const ScriptedLevelContents& contents)
{
    for (const char* name : kBenchExplosionNames)
    {
        Ref<TarvoGame::Blast> blast = BehaviourOf<TarvoGame::Blast>(contents, name, kBlastClass);
        if (blast == nullptr)
            return false;
        // The common size for all three; the debris explosion's is replaced further down.
        blast->size = kBenchBlastSize;
    }
    // No null check is needed here or for the debris Blast: the loop has already found a Blast
    // under every one of these names.
    BehaviourOf<TarvoGame::Blast>(contents, kBenchExplosionNames[1], kBlastClass)->createHeatwave = true;
    Ref<TarvoGame::Blast> debris = BehaviourOf<TarvoGame::Blast>(contents, kBenchExplosionNames[2], kBlastClass);
    Ref<TarvoGame::BlastDust> dust = BehaviourOf<TarvoGame::BlastDust>(contents, kBenchExplosionNames[2], kDustClass);
    Ref<TarvoGame::BlastSpray> spray = BehaviourOf<TarvoGame::BlastSpray>(contents, kBenchExplosionNames[2], kSprayClass);
    if (dust == nullptr || spray == nullptr)
        return false;
    debris->size = kDebrisBlastSize;
    // The authored parts start from their kinds' defaults, as a created
    // part's reset gives them.
    dust->Reset();
    // The resets must precede the assignments below, or they would put the defaults back over the
    // spray's size and smallest scale.
    spray->Reset();
    spray->size = kDebrisSpraySize;
    spray->minScale = kDebrisMinScale;
    spray->sprayObject = GameObjectOf(contents, kBenchDebrisName);
    return spray->sprayObject != nullptr;
}

// Sets what needs live script objects: angles, scale, references between objects, and timings. Any
// missing piece makes it return false.
bool FillBench(const ScriptedLevelContents& contents, const GameLevelVisuals& visuals)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::ExplosionTestBench> bench = BehaviourOf<TarvoGame::ExplosionTestBench>(contents, kBenchObjectName, kBenchClass);
    Ref<TarvoEngine::Transform> camera = TransformOf(contents, kBenchCameraName);
    Ref<TarvoEngine::Transform> wallBody = TransformOf(contents, kWallBodyName);
    // The order of the tests matters: tagging the camera and filling the explosions change
    // objects, and short-circuiting keeps both from running unless the bench, camera and wall body
    // were found.
    if (bench == nullptr || camera == nullptr || wallBody == nullptr || !SetGameTag(contents, kBenchCameraName, GameTexts::kMainCameraTag) ||
        !FillExplosions(contents))
        return false;
    camera->set_localEulerAngles(TarvoGame::ExplosionTestBench::kNearCameraAngles);
    wallBody->set_localScale(TarvoEngine::Vector3(kWallScale, kWallScale, 1.0f));
    bench->wallPrefab = GameObjectOf(contents, kBenchWallName);
    // The elements aren't tested again, since FillExplosions succeeded only by finding a Blast on
    // each of these objects.
    bench->explosions = Array<Ref<TarvoEngine::GameObject>>::New(kBenchExplosionCount);
    for (int32_t i = 0; i < kBenchExplosionCount; ++i)
        bench->explosions->Set(i, GameObjectOf(contents, kBenchExplosionNames[i]));
    for (const char* name : kBenchFireColumnNames)
    {
        Ref<TarvoGame::RandomTimedEmitter> fire = BehaviourOf<TarvoGame::RandomTimedEmitter>(contents, name, kEmitterClass);
        if (fire == nullptr)
            return false;
        fire->startDelayMax = kFireStartDelayMax;
        fire->stopDelayMin = kFireStopDelayMin;
        fire->stopDelayMax = kFireStopDelayMax;
        // Each column gets both the particle and the ember material; the flames have no other
        // material set in this scene.
        fire->materialA = MaterialScript(visuals.particleMaterial);
        fire->materialB = MaterialScript(visuals.emberMaterial);
    }
    return bench->wallPrefab != nullptr;
}
}


ScriptedLevel ExplosionBenchScene()
{
    using namespace ExplosionBenchParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddBenchObjects(scene, *visuals);
    // The callback runs after this function has returned, so it holds its own share of the visuals
    // to keep them alive. Testing the pointer first guards the dereference, and turns missing
    // visuals into a failed fill.
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillBench(contents, *visuals); };
    return scene;
}
