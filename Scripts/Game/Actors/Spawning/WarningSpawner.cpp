/*
 * Awake draws one start delay and one interval and starts two repeating calls with them, Warn
 * first and Spawn after the lead. Update blinks the sprites between two colours, which stay alike
 * until Warn parts them. OnEnable and OnDisable keep the static registry that RestartAll walks; it
 * restarts spawn timers and leaves the warnings alone.
 */
#include "Scripts/Game/Actors/Spawning/WarningSpawner.h"

#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Spawning/SpawnTimer.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void WarningSpawner::Ctor() { spawned = New<List<Ref<GameObject>>>(); }

    void WarningSpawner::Awake()
    {
        spriteRenderer = GetComponent<SpriteRenderer>();
        interval = Random::Range(intervalMin, intervalMax);
        startDelay = Random::Range(startDelayMin, startDelayMax);
        // Sharing the interval keeps the lead constant: delay 3, lead 1.75 and interval 2 warn at
        // 1.25 and 3.25 s and spawn at 3 and 5 s.
        InvokeRepeating(String::NewFromUTF8(GameTexts::kWarnOperationName), startDelay - warningLead, interval);
        SpawnTimer::Start(*this, startDelay, interval);
    }

    void WarningSpawner::OnEnable() { get_Registry()->Add(RefTo(this)); }

    void WarningSpawner::OnDisable() { get_Registry()->Remove(RefTo(this)); }

    void WarningSpawner::Update()
    {
        const float t = Mathf::PingPong(Time::get_time(), blinkPeriod) / blinkPeriod;
        const Color colour = Color::Lerp(warningColor, normalColor, t);
        spriteRenderer->set_color(colour);
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
            sprite->set_color(colour);
    }

    void WarningSpawner::Spawn()
    {
        // Pruned first so that destroyed instances free their places. The limit is tested once for
        // both prefabs: 4 live under a limit of 5 can become 6.
        SpawnTimer::RemoveDestroyed(spawned);
        if (spawned->get_Count() >= aliveLimit)
            return;
        const Vector3 position = get_transform()->get_position();
        for (const Ref<GameObject>& prefab : { prefabA, prefabB })
            if (prefab)
                spawned->Add(Object::Instantiate(prefab, position, Quaternion::Euler(0.0f, 0.0f, 0.0f)));
        if (destroyAfterSpawn)
            Object::Destroy(get_gameObject());
    }

    void WarningSpawner::Warn()
    {
        warningColor = Color::get_red();
        normalColor = Color::get_white();
    }

    void WarningSpawner::DestroySpawned()
    {
        for (Ref<GameObject> instance : spawned)
            if (instance)
                Object::Destroy(instance);
        spawned->Clear();
    }

    void WarningSpawner::RestartAll() { SpawnTimer::RestartAll(registry); }

    Ref<HashSet<Ref<WarningSpawner>>> WarningSpawner::get_Registry() { return SpawnTimer::Registry(registry); }
}
