/*
 * Turns a repeating timer call into bursts spread over several frames. Start hands the delay and
 * interval to SpawnTimer, each tick reaches Spawn, and Spawn starts the Burst coroutine, which
 * creates one instance per round and then waits. The timer does not wait for a burst to end; with
 * the default settings a burst has at most 14 waits of 0.03 s, 0.42 s in all, against an interval
 * of 5 s.
 */
#include "Scripts/Game/Actors/Spawning/BurstSpawners.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Spawning/SpawnTimer.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void SimpleBurstSpawner::Start() { SpawnTimer::Start(*this, startDelay, interval); }

    void SimpleBurstSpawner::Spawn()
    {
        chosenIndex = Random::Range(0, prefabs->GetLength());
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kBurstLogFormat), chosenIndex));
        StartCoroutine(Burst());
    }

    Ref<IEnumerator> SimpleBurstSpawner::Burst()
    {
        // The upper bound is exclusive: 5 and 15 give 5 to 14 instances.
        burstSize = Random::Range(burstMin, burstMax);
        for (int32_t i = 0; i < burstSize; ++i)
        {
            chosenIndex = Random::Range(0, prefabs->GetLength());
            const Ref<Transform> own = get_transform();
            Object::Instantiate((*prefabs)[chosenIndex], own->get_position(), own->get_rotation());
            co_yield New<WaitForSeconds>(spawnDelay);
        }
    }

    void BurstSpawner::Start() { SpawnTimer::Start(*this, startDelay, interval); }

    void BurstSpawner::Update()
    {
        if (useTotalLimit && spawnedTotal >= totalLimit)
            SpawnTimer::Cancel(*this);
    }

    void BurstSpawner::Spawn() { StartCoroutine(Burst()); }

    Ref<IEnumerator> BurstSpawner::Burst()
    {
        burstSize = Random::Range(burstMin, burstMax);
        for (int32_t i = 0; i < burstSize; ++i)
        {
            const Ref<GameObject> prefab = (*prefabs)[Random::Range(0, prefabs->GetLength())];
            const Ref<Transform> own = get_transform();
            // The angle is a whole number of degrees from 0 to 359. It is drawn only when
            // randomRotation is set, so the switch also shifts all later draws of a seeded run.
            const Quaternion rotation = randomRotation ? Quaternion::Euler(0.0f, 0.0f, static_cast<float>(Random::Range(0, 360))) : own->get_rotation();
            Object::Instantiate(prefab, own->get_position(), rotation);
            co_yield New<WaitForSeconds>(spawnDelay);
            // Counting follows the wait, so spawnedTotal trails the instance just created by one
            // spawnDelay. Without the limit nothing is counted.
            if (useTotalLimit)
                ++spawnedTotal;
        }
    }
}
