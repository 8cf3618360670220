/*
 * Builds a scene of spawn pools, their prefabs and the behaviours that use them. PoolDemoScene
 * first makes the visuals and the blip's clip; if both exist, AddPoolObjects lists the objects,
 * and the fill later runs FillPools on the scene's contents. FillPools names the pools before
 * anything else, because NamePool also creates the preset list that the marker is then added to.
 * The demos are tied to the pools by name strings alone, so a pool and its user must be given the
 * same constant. A failed lookup of a needed item makes the whole fill return false.
 */
#include "tools/DataBuilder/PoolDemoScene.h"

#include <memory>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Actors/PoolDemo.h"
#include "Scripts/Game/Actors/Props/EffectComponents.h"
#include "Scripts/Game/FrontEnd/ActivationComponents.h"
#include "Scripts/Game/FrontEnd/Menus/FrontEndPoolDemo.h"
#include "Scripts/Game/FrontEnd/Utilities/PoolExamples.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/SceneAudioClip.h"

const char kPoolDemoRowShapeName[] = "RowShape";
const char kPoolDemoPuffName[] = "DemoPuff";
const char kPoolDemoBlipName[] = "Blip";

// The scene's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace PoolDemoParts
{
const char kCameraName[] = "Main Camera";
const char kCreatedLoggerName[] = "PoolCreatedLogger";
const char kDemoPoolName[] = "DemoPool";
const char kShapesDemoName[] = "ShapesDemo";
const char kShapesStarterName[] = "ShapesStarter";
const char kRowPoolName[] = "RowPool";
const char kEffectsPoolName[] = "EffectsPool";
const char kRowDemoName[] = "RowDemo";
const char kParticleTestName[] = "ParticleTest";
const char kSoundLoopName[] = "SoundLoop";

const char kSpawnPoolClass[] = "TarvoGame.SpawnPool";
const char kShapesDemoClass[] = "TarvoGame.PoolDemo";
const char kRowDemoClass[] = "TarvoGame.FrontEnd.PoolDemo";
const char kStarterClass[] = "TarvoGame.ActivateAfterDelay";
const char kParticleTestClass[] = "TarvoGame.ParticlePoolTest";
const char kSoundLoopClass[] = "TarvoGame.PooledSoundLoop";
const char kSpawnLoggerClass[] = "TarvoGame.SpawnMessageLogger";

// The pools' names in the registry.
const char kRowPool[] = "Row";
const char kEffectsPool[] = "Effects";
const char kSoundPool[] = "Sounds";

// A short blip of two rising tones.
const GameAudioClipDescription kBlip = { kPoolDemoBlipName, 1, 22050, 0.2f, kSampleClipDecompressOnLoad, kSampleClipCompressionPCM, true, false, { 880.0f, 1320.0f },
    GameSoundShape::kTones, true };

const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

// One burst of eight particles living 0.6 s, played when the pool wakes
// the instance.
bool SetUpDemoPuff(Object& object)
{
    // The cast yields null for an object of another type, and the set-up then reports failure
    // rather than writing to it.
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (system == nullptr)
        return false;
    ParticleSystemMainSettings& settings = system->GetSettings();
    settings.looping = false;
    settings.playOnAwake = true;
    settings.lengthInSec = 0.5f;
    ParticleSystemModules& modules = system->GetModules();
    modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 0.6f);
    modules.emission.SetEnabled(true);
    // With a rate of zero nothing is emitted over time, so the burst below is the system's whole
    // output.
    modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
    // Must match the number of entries written to m_Bursts; here only index 0 is set.
    modules.emission.m_BurstCount = 1;
    modules.emission.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, 8u, 8u, 1u, 0.01f };
    return true;
}

// Lists a root object with at most one behaviour; a null class name lists the object alone.
// Components and further behaviours are appended by the caller under the same name, as the sound
// loop does for its second behaviour.
void AddPoolObject(ScriptedLevel& scene, const char* name, Vector3f position, const char* className, bool active = true)
{
    scene.objects.push_back({ name, nullptr, active, position });
    if (className != nullptr)
        scene.behaviours.push_back({ name, className, true });
}

// Called only with a clip that isn't null: PoolDemoScene tests it first, and the audio source's
// set-up stores the pointer as it is.
void AddPoolObjects(ScriptedLevel& scene, const GameLevelVisuals& visuals, AudioClip* blip)
{
    AddPoolObject(scene, kCameraName, Vector3f(0.0f, 0.0f, -12.0f), nullptr);
    scene.components.push_back(DemoCamera(kCameraName));
    AddPoolObject(scene, kCreatedLoggerName, kOrigin, "TarvoGame.PoolCreatedLogger");
    // The prefabs: the marker of the pool "Demo", the row's shape, the puff
    // and the blip.
    AddPoolObject(scene, GameTexts::kPoolDemoOtherPrefabName, kOrigin, nullptr);
    scene.components.push_back({ GameTexts::kPoolDemoOtherPrefabName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    AddPoolObject(scene, kPoolDemoRowShapeName, kOrigin, kSpawnLoggerClass);
    scene.components.push_back({ kPoolDemoRowShapeName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteWeaponPowerUp) });
    // Listed inactive, as the blip is, while the marker and the row's shape are active. Its burst
    // plays on awake, so a copy has to be activated before it shows anything.
    AddPoolObject(scene, kPoolDemoPuffName, Vector3f(0.0f, -3.0f, 0.0f), kSpawnLoggerClass, false);
    scene.components.push_back({ kPoolDemoPuffName, &TypeRecords::ParticleSystem, &SetUpDemoPuff });
    scene.components.push_back({ kPoolDemoPuffName, &TypeRecords::ParticleSystemRenderer, nullptr });
    AddPoolObject(scene, kPoolDemoBlipName, kOrigin, kSpawnLoggerClass, false);
    // Captures a plain pointer and doesn't own the clip. The shared SampleObjects held by
    // scene.fill keeps it alive, so this set-up must not be kept longer than that fill.
    scene.components.push_back({ kPoolDemoBlipName, &TypeRecords::AudioSource, [blip](Object& component) {
                                    AudioSource& source = static_cast<AudioSource&>(component);
                                    source.m_audioClip = PPtr<AudioClip>(blip);
                                    // Unlike the puff, the source doesn't start by itself on
                                    // waking; something has to play it.
                                    source.SetPlayOnAwake(false);
                                    // A blend of 0 makes the sound fully 2D, so its distance from
                                    // the listener doesn't change the volume.
                                    source.SetSpatialBlend(0.0f);
                                    return true;
                                } });
    for (const char* prefab : { GameTexts::kPoolDemoOtherPrefabName, kPoolDemoRowShapeName, kPoolDemoPuffName, kPoolDemoBlipName })
        scene.prefabs.push_back(prefab);
    // The pools of the scene, registered as they wake.
    for (const char* pool : { kDemoPoolName, kRowPoolName, kEffectsPoolName })
        AddPoolObject(scene, pool, kOrigin, kSpawnPoolClass);
    // The row demo that makes the pool "Delayed" waits switched off.
    AddPoolObject(scene, kShapesDemoName, Vector3f(-6.0f, 3.0f, 0.0f), kShapesDemoClass, false);
    // The starter is an object of its own because the shapes demo is inactive and couldn't run a
    // timer to switch itself on.
    AddPoolObject(scene, kShapesStarterName, kOrigin, kStarterClass);
    AddPoolObject(scene, kRowDemoName, Vector3f(-6.0f, 0.0f, 0.0f), kRowDemoClass);
    AddPoolObject(scene, kParticleTestName, kOrigin, kParticleTestClass);
    // This one object carries both the pool "Sounds" and the loop that plays from it, hence the
    // second behaviour below.
    AddPoolObject(scene, kSoundLoopName, kOrigin, kSpawnPoolClass);
    scene.behaviours.push_back({ kSoundLoopName, kSoundLoopClass, true });
}

// Gives a pool its registry name and a new, empty preset list. Presets must be added after this
// call: a second call on the same pool would replace the list and lose them.
bool NamePool(const ScriptedLevelContents& contents, const char* object, const char* name)
{
    Ref<TarvoGame::SpawnPool> pool = BehaviourOf<TarvoGame::SpawnPool>(contents, object, kSpawnPoolClass);
    if (pool == nullptr)
        return false;
    pool->poolName = String::NewFromUTF8(name);
    pool->presetPrefabPools = New<List<Ref<TarvoGame::PrefabPool>>>();
    return true;
}

bool FillPools(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    // The chain stops at the first failure, so the pools after it stay unnamed; the false result
    // stands for the whole fill.
    if (!SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag) || !NamePool(contents, kDemoPoolName, GameTexts::kPoolDemoOtherPoolName) ||
        !NamePool(contents, kRowPoolName, kRowPool) || !NamePool(contents, kEffectsPoolName, kEffectsPool) || !NamePool(contents, kSoundLoopName, kSoundPool))
        return false;
    // Needs no null test: NamePool has just found the same behaviour on the same object and given
    // it the list used below.
    Ref<TarvoGame::SpawnPool> demoPool = BehaviourOf<TarvoGame::SpawnPool>(contents, kDemoPoolName, kSpawnPoolClass);
    Ref<TarvoGame::PrefabPool> marker = New<TarvoGame::PrefabPool>();
    marker->prefab = TransformOf(contents, GameTexts::kPoolDemoOtherPrefabName);
    // Added before its prefab is tested; if the marker's transform wasn't found, the test below
    // still fails the fill.
    demoPool->presetPrefabPools->Add(marker);

    Ref<TarvoGame::PoolDemo> shapes = BehaviourOf<TarvoGame::PoolDemo>(contents, kShapesDemoName, kShapesDemoClass);
    Ref<TarvoGame::ActivateAfterDelay> starter = BehaviourOf<TarvoGame::ActivateAfterDelay>(contents, kShapesStarterName, kStarterClass);
    Ref<TarvoGame::FrontEnd::PoolDemo> row = BehaviourOf<TarvoGame::FrontEnd::PoolDemo>(contents, kRowDemoName, kRowDemoClass);
    Ref<TarvoGame::ParticlePoolTest> particles = BehaviourOf<TarvoGame::ParticlePoolTest>(contents, kParticleTestName, kParticleTestClass);
    Ref<TarvoGame::PooledSoundLoop> sounds = BehaviourOf<TarvoGame::PooledSoundLoop>(contents, kSoundLoopName, kSoundLoopClass);
    Ref<TarvoEngine::ParticleSystem> puff = ComponentOf<TarvoEngine::ParticleSystem>(contents, kPoolDemoPuffName, TypeRecords::ParticleSystem);
    Ref<TarvoEngine::AudioSource> blip = ComponentOf<TarvoEngine::AudioSource>(contents, kPoolDemoBlipName, TypeRecords::AudioSource);
    if (marker->prefab == nullptr || shapes == nullptr || starter == nullptr || row == nullptr || particles == nullptr || sounds == nullptr || puff == nullptr ||
        blip == nullptr)
        return false;
    shapes->prefab = TransformOf(contents, kPoolDemoRowShapeName);
    shapes->poolName = String::NewFromUTF8(GameTexts::kWatchedPoolName);
    shapes->count = 8;
    // The object that shapes was found on, which the test above has shown to exist.
    starter->target = GameObjectOf(contents, kShapesDemoName);
    starter->delay = kPoolDemoDelayedStart;
    row->rowPoolName = String::NewFromUTF8(kRowPool);
    // Both row demos share one prefab, so the single test on return covers the two fields.
    row->rowPrefab = shapes->prefab;
    row->rowCount = 6;
    row->particlePoolName = String::NewFromUTF8(kEffectsPool);
    row->particlePrefab = puff;
    // The particle test takes the row demo's pool name, so both work with the pool "Effects" and
    // with the same puff.
    particles->poolName = row->particlePoolName;
    particles->particlePrefab = puff;
    sounds->soundPrefab = blip;
    sounds->interval = 0.5f;
    return shapes->prefab != nullptr;
}
}

ScriptedLevel PoolDemoScene()
{
    using namespace PoolDemoParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    // Shared rather than local, since the fill's lambda has to hold it after this function
    // returns.
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    // A null result is carried into the fill, which then returns false; no objects are listed in
    // that case.
    AudioClip* blip = AddSceneAudioClip(scene, *objects, kBlip, "pooldemo.resource");
    if (visuals && blip != nullptr)
        AddPoolObjects(scene, *visuals, blip);
    // The clip lives as long as the scene's description.
    scene.fill = [visuals, objects, blip](const ScriptedLevelContents& contents) { return visuals && blip != nullptr && FillPools(contents); };
    return scene;
}
