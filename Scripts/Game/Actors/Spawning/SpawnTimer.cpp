/*
 * Wraps the engine's named repeating call for the spawners. Start and Cancel build the same
 * operation name, so a cancel hits exactly the call that was started.
 */
#include "Scripts/Game/Actors/Spawning/SpawnTimer.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace SpawnTimer
    {
        namespace
        {
            Ref<String> SpawnOperation() { return String::NewFromUTF8(GameTexts::kSpawnOperationName); }
        }

        void Start(MonoBehaviour& spawner, float delay, float interval) { spawner.InvokeRepeating(SpawnOperation(), delay, interval); }

        void Cancel(MonoBehaviour& spawner) { spawner.CancelInvoke(SpawnOperation()); }

        void Restart(MonoBehaviour& spawner, float delay, float interval)
        {
            // Cancelling first keeps a spawner from having two repeating calls at once.
            Cancel(spawner);
            Start(spawner, delay, interval);
        }

        void RemoveDestroyed(const Ref<List<Ref<GameObject>>>& spawned)
        {
            // Walking from the end means a removal shifts only entries already checked, so none is
            // skipped.
            for (int32_t i = spawned->get_Count() - 1; i >= 0; --i)
                if (!spawned->get_Item(i))
                    spawned->RemoveAt(i);
        }
    }
}
