#pragma once
// What the level's spawners share: the live-object limit, the blocked spot
// test, the random turn about z, the repeating spawn by name and the
// clean-up of what a spawner made.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoGame
{
    namespace SpawnerSteps
    {
        using SpawnedList = List<Ref<TarvoEngine::Transform>>;

        // A spawned object counts while it exists: the destroyed ones are
        // dropped first (a pooled one that was only despawned stays). True
        // when fewer than aliveLimit are left.
        bool HasRoom(const Ref<SpawnedList>& spawned, int32_t aliveLimit);
        // The layer mask of the layer below the prefab's own: layer 0 tests
        // layer 31, as the script language's shift by -1 does.
        int32_t LayerBelowMask(int32_t layer);
        // True when a 2D collider on the layer below the prefab's overlaps a
        // circle of radius 0.5 at the position's x and y.
        bool SpotTaken(TarvoEngine::Vector3 position, const Ref<TarvoEngine::Transform>& prefab);
        // A whole number of degrees from 0 to 359 about z.
        TarvoEngine::Quaternion RandomTurn();
        // Destroys the object of every entry that still exists; the list is
        // emptied.
        void DestroyLive(const Ref<SpawnedList>& spawned);
        // Starts the repeating spawn attempt, which the engine goes on
        // calling while the spawner is disabled.
        void StartRepeating(TarvoEngine::MonoBehaviour& spawner, float delay, float rate);
        // Cancels the repeating spawn attempt and starts it again.
        void Restart(TarvoEngine::MonoBehaviour& spawner, float delay, float rate);

        // The class's set of enabled spawners, made on first use.
        template<class S>
        Ref<HashSet<Ref<S>>> ActiveSet()
        {
            EnsureClassInitialized<S>();
            return S::activeSpawners.Get();
        }

        // Restarts every enabled spawner of the class with its current
        // delay and interval, in set order.
        template<class S>
        void RestartAll()
        {
            for (Ref<S> spawner : ActiveSet<S>())
                Restart(*spawner, spawner->startDelay, spawner->interval);
        }
    }
}
