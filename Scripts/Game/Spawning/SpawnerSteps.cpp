/*
 * Helpers that keep no state and work on the list or spawner handed in. HasRoom prunes the list as
 * it counts, so asking for room also changes it. The repeating call is started and cancelled under
 * one method name, which is how Restart finds the call StartRepeating made.
 */
#include "Scripts/Game/Spawning/SpawnerSteps.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace SpawnerSteps
    {
        namespace
        {
            constexpr float kSpotRadius = 0.5f;
            constexpr int32_t kFullTurnDegrees = 360;

            Ref<String> SpawnMethodName() { return String::NewFromUTF8(GameTexts::kSpawnOperationName); }
        }

        bool HasRoom(const Ref<SpawnedList>& spawned, int32_t aliveLimit)
        {
            // Runs from the end because RemoveAt moves later entries down; counting upwards would
            // skip the entry after each removal.
            for (int32_t i = spawned->get_Count() - 1; i >= 0; --i)
                if (!spawned->get_Item(i))
                    spawned->RemoveAt(i);
            return spawned->get_Count() < aliveLimit;
        }

        // Layer 9 gives 1 << 8 = 256. Layer 0 gives -1 & 31 = 31, so the shift count stays in
        // range.
        int32_t LayerBelowMask(int32_t layer) { return static_cast<int32_t>(1u << ((layer - 1) & 31)); }

        bool SpotTaken(Vector3 position, const Ref<Transform>& prefab)
        {
            const int32_t mask = LayerBelowMask(prefab->get_gameObject()->get_layer());
            return static_cast<bool>(Physics2D::OverlapCircle(Vector2(position.x, position.y), kSpotRadius, mask));
        }

        Quaternion RandomTurn() { return Quaternion::Euler(0.0f, 0.0f, static_cast<float>(Random::Range(0, kFullTurnDegrees))); }

        void DestroyLive(const Ref<SpawnedList>& spawned)
        {
            for (Ref<Transform> entry : spawned)
                if (entry)
                    TarvoEngine::Object::Destroy(entry->get_gameObject());
            spawned->Clear();
        }

        void StartRepeating(MonoBehaviour& spawner, float delay, float rate) { spawner.InvokeRepeating(SpawnMethodName(), delay, rate); }

        void Restart(MonoBehaviour& spawner, float delay, float rate)
        {
            // Without the cancel, the earlier repeating call would go on beside the new one.
            spawner.CancelInvoke(SpawnMethodName());
            StartRepeating(spawner, delay, rate);
        }
    }
}
