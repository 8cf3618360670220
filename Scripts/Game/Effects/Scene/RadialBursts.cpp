/*
 * Both spawners share the helpers below and differ in their pacing. StartBurst has to come first,
 * because it draws ringCount, which TurnPivot divides by. The pivot's rotation carries the
 * progress of the ring: each turn adds to the last, and each copy takes the rotation reached so
 * far.
 */
#include "Scripts/Game/Effects/Scene/RadialBursts.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The rotation a copy or the centre takes: the pivot's, or none
        // without a pivot.
        Quaternion PivotRotation(const Ref<Transform>& pivot) { return pivot ? pivot->get_rotation() : Quaternion::get_identity(); }

        // The centre effect, and the ring's size (none below two copies).
        template<class Spawner>
        int32_t StartBurst(Spawner& spawner)
        {
            const Vector3 position = spawner.get_transform()->get_position();
            if (spawner.centerPrefab)
            {
                if (spawner.centerFromPool)
                    ActorEffects::SpawnPooled(spawner.centerPrefab, position, PivotRotation(spawner.pivot));
                else
                    Object::Instantiate(spawner.centerPrefab, position, PivotRotation(spawner.pivot));
            }
            spawner.ringCount = Random::Range(spawner.minCount, spawner.maxCount);
            // A draw of 1 or less gives an empty ring, and the callers then also skip destroying
            // the spawner.
            return spawner.ringCount < 2 ? 0 : spawner.ringCount;
        }

        template<class Spawner>
        void TurnPivot(Spawner& spawner)
        {
            // With a spread of 360 and eight copies each turn is 45 degrees, so the first copy
            // stands at 45 and the last at the full 360. The count is at least 2 inside a ring, so
            // the division is never by zero.
            if (spawner.pivot)
                spawner.pivot->Rotate(Vector3(0.0f, 0.0f, 1.0f), spawner.spreadAngle / float(spawner.ringCount), Space::Self);
        }

        template<class Spawner>
        void PlayRandomClip(Spawner& spawner)
        {
            if (!spawner.clips || spawner.clips->GetLength() == 0)
                return;
            // Using the length as the upper bound relies on the integer Range leaving that bound
            // out.
            AudioSource::PlayClipAtPosition(spawner.clips->Get(Random::Range(0, spawner.clips->GetLength())), spawner.get_transform()->get_position(), 1.0f);
        }

        Ref<Object> MakeCopy(const Ref<Object>& prefab, bool fromPool, Vector3 position, Quaternion rotation)
        {
            if (!prefab)
                return Ref<Object>();
            // The pool is asked by the prefab's name, not by the prefab itself.
            if (fromPool)
                return ActorEffects::EffectsPool()->Spawn(prefab->get_name(), position, rotation);
            return Object::Instantiate(prefab, position, rotation);
        }
    }

    void RadialBurstSpawner::Start()
    {
        const int32_t copies = StartBurst(*this);
        for (int32_t i = 0; i < copies; ++i)
        {
            // The turn comes before the copy, which reads its rotation from the pivot; without a
            // pivot all copies share the identity rotation.
            TurnPivot(*this);
            MakeCopy(ringPrefab, ringFromPool, get_transform()->get_position(), PivotRotation(pivot));
            PlayRandomClip(*this);
        }
        // The destruction comes at the frame's end, after the whole ring.
        if (copies > 0 && destroyAfter)
            Object::Destroy(get_gameObject());
    }

    Ref<IEnumerator> TimedRadialBurstSpawner::Start()
    {
        // The number of copies is fixed here, but TurnPivot reads ringCount and spreadAngle anew
        // after each wait, so changing them during the ring alters the remaining turns.
        const int32_t copies = StartBurst(*this);
        for (int32_t i = 0; i < copies; ++i)
        {
            TurnPivot(*this);
            MakeCopy(ringPrefab, false, get_transform()->get_position(), PivotRotation(pivot));
            // The wait sits between a copy and its sound, so each sound follows its copy by the
            // delay, and the last copy is waited for too.
            co_yield New<WaitForSeconds>(copyDelay);
            PlayRandomClip(*this);
        }
        // Only once the last copy is out: going after the first would end
        // the ring there.
        if (copies > 0 && destroyAfter)
            Object::Destroy(get_gameObject());
    }
}
