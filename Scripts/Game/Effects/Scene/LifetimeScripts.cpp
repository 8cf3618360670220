/*
 * Schedules or carries out the removal of game objects, in several scripts by a single Destroy
 * call with a delay at the start. The two scripts that ask the tile paths poll in Update against a
 * stored time, which their Start sets back by a random part of the interval. The timed destruct
 * and the tile-gated spawner also show a prefab through ActorEffects, passing on how long it
 * should live.
 */
#include "Scripts/Game/Effects/Scene/LifetimeScripts.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void DestroyAfterRandomDelay::Start() { Object::Destroy(get_gameObject(), Random::Range(minDelay, maxDelay)); }

    void Effects::DestroyAfterDelay::Start() { Object::Destroy(get_gameObject(), delay); }

    void DestroyWithinFiveSeconds::Start()
    {
        lifetime = Random::Range(0.0f, kLongestLifetime);
        Object::Destroy(get_gameObject(), lifetime);
    }

    void DestroyWhenChildless::Update()
    {
        if (get_transform()->get_childCount() == 0)
            Object::Destroy(get_gameObject());
    }

    // With an interval of 0.5 and a draw of 0.3, the first check comes about 0.2 seconds after the
    // start.
    void DestroyWhenBlocked::Start() { lastCheck = Time::get_time() - Random::Range(0.0f, checkInterval); }

    void DestroyWhenBlocked::Update()
    {
        const float now = Time::get_time();
        if (now - lastCheck < checkInterval)
            return;
        lastCheck = now;
        if (TilePathService::IsBlockedAtStatic(get_transform()->get_position()))
            Object::Destroy(get_gameObject());
    }

    void DestroyTaggedOnStart::Start()
    {
        // Nothing carrying the tag leaves nothing to remove.
        Ref<GameObject> tagged = GameObject::FindWithTag(String::NewFromUTF8(GameTexts::kRemoveTag));
        if (!tagged)
            return;
        Object::Destroy(tagged);
        Debug::Log(String::NewFromUTF8(GameTexts::kTaggedRemovedLog));
    }

    void DestroyTargetAfterRandomDelay::Start()
    {
        if (target)
            Object::Destroy(target, Random::Range(minDelay, maxDelay));
    }

    void RandomSurvival::Start()
    {
        // The integer range leaves out its upper bound, hence `odds + 1`: odds of 3 draw 1, 2 or 3
        // and only 3 survives, while odds of 1 cannot fail.
        if (Random::Range(1, odds + 1) != odds)
            Object::Destroy(get_gameObject());
    }

    void TimedSelfDestruct::Start()
    {
        Object::Destroy(get_gameObject(), lifetime);
        ActorEffects::Show(effect, false, get_transform()->get_position(), kEffectLife);
    }

    void PersistAcrossScenes::Awake() { Object::DontDestroyOnLoad(get_gameObject()); }

    void HideSpriteOnStart::Start()
    {
        if (Ref<SpriteRenderer> sprite = GetComponent<SpriteRenderer>())
            sprite->set_enabled(false);
    }

    void TileGatedSpawner::Start() { nextBase = Time::get_time() - Random::Range(0.0f, minInterval); }

    void TileGatedSpawner::Update()
    {
        const float now = Time::get_time();
        if (now - nextBase < minInterval)
            return;
        extraDelay = Random::Range(0.0f, maxExtraDelay);
        // The base lies in the future by the extra delay: at 10 s with a draw of 1.5 it becomes
        // 11.5, and the next try comes at 14. It moves before the tile tests, so a refused try
        // also uses up its interval.
        nextBase = now + extraDelay;
        const Vector3 position = get_transform()->get_position();
        if (!TilePathService::IsBlockedAtStatic(position) || TilePathService::TileHasFlagStatic(kQuietTileFlag, position))
            return;
        ActorEffects::Show(prefab, false, position, spawnLife);
    }
}
