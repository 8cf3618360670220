#pragma once
// What the repeating spawners share: the repeating call of their spawn
// operation (by its name in GameTexts.h), the class-wide registries of live
// spawners that can restart it, and the list of spawned objects pruned of
// the destroyed ones.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoGame
{
    namespace SpawnTimer
    {
        // The spawn operation after delay seconds, then every interval.
        void Start(TarvoEngine::MonoBehaviour& spawner, float delay, float interval);
        // Cancels the spawner's repeating spawn call (other calls go on).
        void Cancel(TarvoEngine::MonoBehaviour& spawner);
        void Restart(TarvoEngine::MonoBehaviour& spawner, float delay, float interval);
        // Drops the entries whose objects are gone (the engine's null test).
        void RemoveDestroyed(const Ref<List<Ref<TarvoEngine::GameObject>>>& spawned);

        // The registry in the slot, made on first use.
        template<class T>
        Ref<HashSet<Ref<T>>> Registry(StaticRef<HashSet<Ref<T>>>& slot)
        {
            if (!slot)
                slot = New<HashSet<Ref<T>>>();
            return slot.Get();
        }

        // Restarts the spawn call of every registered spawner with its own
        // start delay and interval.
        template<class T>
        void RestartAll(StaticRef<HashSet<Ref<T>>>& slot)
        {
            for (Ref<T> spawner : Registry(slot))
                Restart(*spawner, spawner->startDelay, spawner->interval);
        }
    }
}
