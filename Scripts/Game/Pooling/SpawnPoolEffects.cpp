// The spawn pool's sound and particle forms and the coroutines that hand
// such an instance back once its effect has ended.
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // The other three overloads end here. The prefab is dereferenced at once, so it must not be
    // null; a refused spawn is the only case that returns null.
    Ref<AudioSource> SpawnPool::SpawnAudio(const Ref<AudioSource>& prefab, Vector3 position, Quaternion rotation, const Ref<Transform>& parent)
    {
        Ref<Transform> instance = Spawn(prefab->get_transform(), position, rotation, parent);
        if (!instance)
            return nullptr;
        Ref<AudioSource> source = instance->GetComponent<AudioSource>();
        source->Play();
        // Started on the pool, not on the instance, so the wait belongs to the object that takes
        // the instance back. It comes after Play because the coroutine treats a source that isn't
        // playing as finished.
        StartCoroutine(ListenForAudioStop(source));
        return source;
    }

    Ref<AudioSource> SpawnPool::SpawnAudio(const Ref<AudioSource>& prefab, Vector3 position, Quaternion rotation) { return SpawnAudio(prefab, position, rotation, nullptr); }
    Ref<AudioSource> SpawnPool::SpawnAudio(const Ref<AudioSource>& prefab) { return SpawnAudio(prefab, Vector3::get_zero(), Quaternion::get_identity(), nullptr); }
    Ref<AudioSource> SpawnPool::SpawnAudio(const Ref<AudioSource>& prefab, const Ref<Transform>& parent) { return SpawnAudio(prefab, Vector3::get_zero(), Quaternion::get_identity(), parent); }

    Ref<ParticleSystem> SpawnPool::SpawnParticleSystem(const Ref<ParticleSystem>& prefab, Vector3 position, Quaternion rotation, const Ref<Transform>& parent)
    {
        Ref<Transform> instance = Spawn(prefab->get_transform(), position, rotation, parent);
        if (!instance)
            return nullptr;
        Ref<ParticleSystem> system = instance->GetComponent<ParticleSystem>();
        // The wait begins now, whether or not the caller has started the system. One that isn't
        // alive when the start delay plus 0.25 seconds has passed is despawned at the first check.
        StartCoroutine(ListenForParticlesEnd(system));
        return system;
    }

    Ref<ParticleSystem> SpawnPool::SpawnParticleSystem(const Ref<ParticleSystem>& prefab, Vector3 position, Quaternion rotation) { return SpawnParticleSystem(prefab, position, rotation, nullptr); }

    // Shared by both emitter overloads. A null colour pointer means the material is left
    // untouched, so any real colour, even a fully transparent one, is still applied.
    Ref<ParticleEmitter> SpawnPool::SpawnEmitterInstance(const Ref<ParticleEmitter>& prefab, Vector3 position, Quaternion rotation, const Ref<String>& colorPropertyName, const Color* color)
    {
        Ref<Transform> instance = Spawn(prefab->get_transform(), position, rotation, nullptr);
        if (!instance)
            return nullptr;
        // A pooled instance must outlive its particles.
        if (Ref<ParticleAnimator> animator = instance->GetComponent<ParticleAnimator>())
            animator->set_autodestruct(false);
        Ref<ParticleEmitter> emitter = instance->GetComponent<ParticleEmitter>();
        if (color != nullptr)
            emitter->GetComponent<Renderer>()->get_material()->SetColor(colorPropertyName, *color);
        // Needed on every spawn, since ListenForEmitterEnd switches emission off before it returns
        // an instance to the pool.
        emitter->set_emit(true);
        StartCoroutine(ListenForEmitterEnd(emitter));
        return emitter;
    }

    Ref<ParticleEmitter> SpawnPool::SpawnParticleEmitter(const Ref<ParticleEmitter>& prefab, Vector3 position, Quaternion rotation)
    {
        return SpawnEmitterInstance(prefab, position, rotation, nullptr, nullptr);
    }

    Ref<ParticleEmitter> SpawnPool::SpawnParticleEmitter(const Ref<ParticleEmitter>& prefab, Vector3 position, Quaternion rotation, const Ref<String>& colorPropertyName, Color color)
    {
        // The address of a by-value parameter is enough here, because the colour is read before
        // the call returns and the coroutine never receives it.
        return SpawnEmitterInstance(prefab, position, rotation, colorPropertyName, &color);
    }

    void SpawnPool::WarnPastParticleWaitLimit(float waited)
    {
        // Every frame once past the limit; the wait goes on.
        if (waited > particleWaitLimit)
            Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kParticleWaitFormat), poolName, particleWaitLimit));
    }

    // The source is taken by value because the coroutine outlives the call that starts it; a
    // reference could dangle after the first yield. A looping source stays out until something
    // stops it.
    Ref<IEnumerator> SpawnPool::ListenForAudioStop(Ref<AudioSource> source)
    {
        co_yield nullptr;
        while (source->get_isPlaying())
            co_yield nullptr;
        Despawn(source->get_transform());
    }

    Ref<IEnumerator> SpawnPool::ListenForEmitterEnd(Ref<ParticleEmitter> emitter)
    {
        co_yield nullptr;
        // Together with the yield before it, this gives the emitter time to produce its first
        // particles. A count of zero at the first check would end the wait and despawn the
        // instance straight away.
        co_yield New<WaitForEndOfFrame>();
        float waited = 0;
        while (emitter->get_particleCount() > 0)
        {
            // Sums frame times from the first check on, leaving out the waits above. At 0.02
            // seconds a frame, the default limit of 300 is passed after about 15,000 passes.
            waited += Time::get_deltaTime();
            WarnPastParticleWaitLimit(waited);
            co_yield nullptr;
        }
        // Switched off before the hand-back, so the pooled instance is not left set to emit.
        emitter->set_emit(false);
        Despawn(emitter->get_transform());
    }

    Ref<IEnumerator> SpawnPool::ListenForParticlesEnd(Ref<ParticleSystem> system)
    {
        // Skips the start delay, when there may be nothing alive yet, plus a short margin: a delay
        // of 1 second gives a first check after 1.25.
        co_yield New<WaitForSeconds>(system->get_startDelay() + 0.25f);
        float waited = 0;
        // The true argument includes child systems, so the instance stays out until the whole
        // effect has died down, not just its root.
        while (system->IsAlive(true))
        {
            // Deactivated by other code: cleared, and left out in the game.
            if (!system->get_gameObject()->get_activeInHierarchy())
            {
                system->Clear(true);
                co_return;
            }
            waited += Time::get_deltaTime();
            WarnPastParticleWaitLimit(waited);
            co_yield nullptr;
        }
        Despawn(system->get_transform());
    }
}
