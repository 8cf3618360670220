#include "tools/DataBuilder/GameLevelExplosions.h"

#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"
#include "tools/DataBuilder/GameLevelContents.h"

const char kGameEnemyDeathBlastName[] = "EnemyDeathBlast";
const char kGameImpactBlastName[] = "ImpactBlast";

namespace
{
const char kBlastClass[] = "TarvoGame.Blast";
const char kSmokeClass[] = "TarvoGame.BlastSmoke";
const char kForceClass[] = "TarvoGame.BlastForce";
const char kSparksClass[] = "TarvoGame.BlastSparks";
const char kSoundClass[] = "TarvoGame.BlastSound";
// The smoke's own duration: its second cloud keeps it whatever the
// composer's, so it is authored short enough for the effect's lifetime.
const float kDeathSmokeDuration = 1.6f;
// The push reaches only what stands close by and barely moves it.
const float kDeathForceRadius = 3.0f;
const float kDeathForcePower = 400.0f;

// Sparks authored for the game's scale: the kind's own numbers are for a
// composer of size 30, where the game's explosions are one or two units
// wide. Sizes and speeds are in the part's units (times the composer's size
// over 30), flying in the game's plane.
struct SparksLook
{
    float size;
    float speed;
};
const SparksLook kDeathSparks = { 8.0f, 120.0f };
const SparksLook kImpactSparks = { 20.0f, 150.0f };

bool FillSparks(const ScriptedLevelContents& contents, const char* object, const SparksLook& look)
{
    Ref<TarvoGame::BlastSparks> sparks = BehaviourOf<TarvoGame::BlastSparks>(contents, object, kSparksClass);
    if (sparks == nullptr)
        return false;
    sparks->size = look.size;
    sparks->duration = sparks->defaultDuration;
    sparks->color = sparks->defaultColor;
    sparks->velocity = TarvoEngine::Vector3(look.speed, look.speed, 0.0f);
    return true;
}

Ref<TarvoGame::Blast> FillComposer(const ScriptedLevelContents& contents, const char* object, float size)
{
    Ref<TarvoGame::Blast> blast = BehaviourOf<TarvoGame::Blast>(contents, object, kBlastClass);
    if (blast == nullptr)
        return blast;
    blast->size = size;
    blast->duration = kGameBlastDuration;
    blast->destroyDelay = kGameBlastDestroyDelay;
    return blast;
}
}

void AddGameExplosions(ScriptedLevel& level)
{
    for (const char* name : { kGameEnemyDeathBlastName, kGameImpactBlastName })
    {
        // Active: a new instance wakes and explodes at once.
        level.objects.push_back({ name, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        level.prefabs.push_back(name);
        level.behaviours.push_back({ name, kBlastClass, true });
        level.behaviours.push_back({ name, kSparksClass, true });
    }
    level.behaviours.push_back({ kGameEnemyDeathBlastName, kSmokeClass, true });
    level.behaviours.push_back({ kGameEnemyDeathBlastName, kForceClass, true });
    level.behaviours.push_back({ kGameEnemyDeathBlastName, kSoundClass, true });
}

void AddGameBlastSounds(ScriptedLevel& level, AudioClip* nearClip, AudioClip* farClip)
{
    const auto fill = level.fill;
    level.fill = [fill, nearClip, farClip](const ScriptedLevelContents& contents) {
        if (fill && !fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::BlastSound> sound = BehaviourOf<TarvoGame::BlastSound>(contents, kGameEnemyDeathBlastName, kSoundClass);
        if (sound == nullptr || nearClip == nullptr || farClip == nullptr)
            return false;
        const auto clips = [](AudioClip* clip) {
            Ref<Array<Ref<TarvoEngine::AudioClip>>> list = Array<Ref<TarvoEngine::AudioClip>>::New(1);
            list->Set(0, ScriptOf<TarvoEngine::AudioClip>(Scripting::GetScriptingWrapper(clip)));
            return list;
        };
        sound->nearClips = clips(nearClip);
        sound->farClips = clips(farClip);
        return true;
    };
}

bool FillGameExplosions(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::Blast> death = FillComposer(contents, kGameEnemyDeathBlastName, kGameDeathBlastSize);
    Ref<TarvoGame::BlastSmoke> smoke = BehaviourOf<TarvoGame::BlastSmoke>(contents, kGameEnemyDeathBlastName, kSmokeClass);
    Ref<TarvoGame::BlastForce> force = BehaviourOf<TarvoGame::BlastForce>(contents, kGameEnemyDeathBlastName, kForceClass);
    Ref<TarvoGame::Blast> impact = FillComposer(contents, kGameImpactBlastName, kGameImpactBlastSize);
    if (death == nullptr || smoke == nullptr || force == nullptr || impact == nullptr)
        return false;
    // The authored parts start from their kinds' defaults, as a created
    // part's reset gives them.
    smoke->size = smoke->defaultSize;
    smoke->duration = kDeathSmokeDuration;
    smoke->color = smoke->defaultColor;
    smoke->velocity = smoke->defaultVelocity;
    force->radius = kDeathForceRadius;
    force->power = kDeathForcePower;
    if (!FillSparks(contents, kGameEnemyDeathBlastName, kDeathSparks) || !FillSparks(contents, kGameImpactBlastName, kImpactSparks))
        return false;
    impact->createFireball = impact->createSmoke = impact->createShockwave = impact->createLight = impact->createForce = false;
    return true;
}
