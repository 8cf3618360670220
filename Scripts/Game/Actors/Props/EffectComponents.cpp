/*
 * Small components that vary or break up props when they start, on a collision or on a timer. The
 * shatter component swaps its prefab fields for the copies it makes: Start attaches one as a
 * child, and the collision later frees the listed parts from it, spawns the break effect and
 * destroys the prop. The random components draw a value between two bounds in Start, and one of
 * them reapplies it in every Update. Both sound components share one helper that sets pitch and
 * clip before playing. The two loops are coroutines that spawn from a pool, wait for their
 * interval and repeat.
 */
#include "Scripts/Game/Actors/Props/EffectComponents.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> EffectText(const char* text) { return String::NewFromUTF8(text); }

        // A random clip of the list (none for an empty one), then play at
        // the pitch.
        void PlayAtPitch(const Ref<AudioSource>& source, const Ref<Array<Ref<AudioClip>>>& clips, float pitch)
        {
            source->set_pitch(pitch);
            // The integer range leaves out its upper bound, so two clips give index 0 or 1. With
            // no clips the source plays the one it already has.
            if (clips && clips->GetLength() > 0)
                source->set_clip(clips->Get(Random::Range(0, clips->GetLength())));
            source->Play();
        }
    }

    void ShatterOnCollision::Start()
    {
        if (!attachedPrefab)
            return;
        Ref<Transform> own = get_transform();
        // From here on the field holds the instance, and the collision code relies on that for
        // both the name lookup and the destruction.
        attachedPrefab = Object::Instantiate(attachedPrefab, own->get_position(), own->get_rotation());
        attachedPrefab->get_transform()->set_parent(own);
    }

    void ShatterOnCollision::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<Transform> own = get_transform();
        // The field is overwritten with the copy here too, so the delayed destruction further down
        // hits the copy and not the prefab.
        breakEffectPrefab = Object::Instantiate(breakEffectPrefab, own->get_position(), Quaternion::FromToRotation(Vector3::get_up(), breakDirection));
        Ref<GameObject> other = collision->get_gameObject();
        if (other->CompareTag(EffectText(GameTexts::kShatterTag)))
            Object::Destroy(other);
        if (attachedPrefab)
        {
            if (parts)
                for (Ref<Object> part : parts)
                {
                    // A listed part the instance does not have is passed by.
                    Ref<Transform> found = own->Find(Strings::Concat(attachedPrefab->get_name(), EffectText(GameTexts::kPathSeparator), part->get_name()));
                    if (!found)
                        continue;
                    // Detached first: a part still under this object would go with it at the end
                    // of the frame instead of after its own lifetime.
                    found->set_parent(Ref<Transform>());
                    Object::Destroy(found->get_gameObject(), kPartLifetime);
                }
            Object::Destroy(attachedPrefab, kAttachedLifetime);
        }
        Object::Destroy(breakEffectPrefab, kEffectLifetime);
        // Takes the remaining children along, the attached instance included, whatever delay they
        // were given.
        Object::Destroy(get_gameObject());
    }

    void RandomAnimatorFloat::OnStateEnter(const Ref<Animator>& animator, AnimatorStateInfo, int32_t)
    {
        animator->SetFloat(EffectText(GameTexts::kRandomFloatParameter), Random::Range(minValue, maxValue));
    }

    void RandomDepth::Start() { get_transform()->set_localPosition(Vector3(0.0f, 0.0f, Random::Range(minDepth, maxDepth))); }

    void KeepRandomDepth::Start() { depth = Random::Range(minDepth, maxDepth); }

    void KeepRandomDepth::Update()
    {
        Ref<Transform> own = get_transform();
        const Vector3 local = own->get_localPosition();
        // Only z is forced, so other code can still move the object in x and y.
        own->set_localPosition(Vector3(local.x, local.y, depth));
    }

    void RandomRoll::Start()
    {
        Ref<Transform> own = get_transform();
        const Vector3 euler = own->get_localEulerAngles();
        own->set_localEulerAngles(Vector3(euler.x, euler.y, Random::Range(minAngle, maxAngle)));
    }

    void RandomScale::Start()
    {
        scale = Random::Range(minScale, maxScale);
        get_transform()->set_localScale(Vector3(scale, scale, scale));
    }

    void RandomPitchSound::Start()
    {
        if (source)
            PlayAtPitch(source, clips, Random::Range(minPitch, maxPitch));
    }

    void RandomPitchSoundVariant::Awake() { pitch = Random::Range(minPitch, maxPitch); }

    void RandomPitchSoundVariant::Start()
    {
        // Replaces the value drawn in Awake; this second draw is the one that is played.
        pitch = Random::Range(minPitch, maxPitch);
        if (source)
            PlayAtPitch(source, clips, pitch);
    }

    void PooledSoundLoop::Start()
    {
        // Fetched before the loop starts, because the loop spawns from the pool before its first
        // wait.
        pool = GetComponent<SpawnPool>();
        StartCoroutine(Loop());
    }

    Ref<IEnumerator> PooledSoundLoop::Loop()
    {
        for (;;)
        {
            Ref<Transform> own = get_transform();
            // The transform is read on every round, so each sound comes from where the object is
            // now, with a freshly drawn pitch.
            pool->SpawnAudio(soundPrefab, own->get_position(), own->get_rotation())->set_pitch(Random::Range(kMinPitch, kMaxPitch));
            co_yield New<WaitForSeconds>(interval);
        }
    }

    void PooledParticleLoop::Start() { StartCoroutine(Loop()); }

    Ref<IEnumerator> PooledParticleLoop::Loop()
    {
        for (;;)
        {
            Ref<Transform> own = get_transform();
            // The pool is looked up by name on every round instead of being kept, so a changed
            // poolName takes effect at the next spawn.
            PoolManager::get_Pools()->get_Item(poolName)->SpawnParticleSystem(particlePrefab, own->get_position(), own->get_rotation());
            co_yield New<WaitForSeconds>(interval);
        }
    }
}
