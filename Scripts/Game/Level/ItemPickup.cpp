/*
 * Awake turns the pickup's kind into an item number, and the first contact with a player or
 * sidekick shows the effect, passes the number to CollectedItems and destroys the pickup.
 */
#include "Scripts/Game/Level/ItemPickup.h"

#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Level/CollectedItems.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void ItemPickup::Awake()
    {
        // Kind 4 becomes item 5; kind 32 or -1 leaves itemNumber alone.
        if (kind >= 0 && kind < kKindCount)
            itemNumber = kind + 1;
    }

    void ItemPickup::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<GameObject> toucher = collision->get_gameObject();
        if (!toucher->CompareTag(String::NewFromUTF8(GameTexts::kPlayerTag)) && !toucher->CompareTag(String::NewFromUTF8(GameTexts::kSidekickTag)))
            return;
        Debug::Log(String::NewFromUTF8(GameTexts::kItemPickedUpLog));
        ActorEffects::Show(effect, false, get_transform()->get_position(), ActorEffects::kDefaultLifetime);
        // The fallback covers a stored number that Awake did not replace, such as the default 0.
        CollectedItems::Add(itemNumber >= 1 && itemNumber <= kKindCount ? itemNumber : 1);
        Object::Destroy(get_gameObject());
    }
}
