#include "Scripts/Game/Actors/Player.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The level's intro flight: the mover on the camera-mover object
        // (none there is a null-reference error, as for any missing actor).
        bool CameraMoverMoving()
        {
            return GameObject::FindWithTag(String::NewFromUTF8(GameTexts::kMainCameraTag))->GetComponent<CameraMover>()->get_IsMoving();
        }
    }

    void Player::TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3, Vector3 force)
    {
        if (statics.damagerActive || LevelManager::levelComplete || CameraMoverMoving())
            return;
        // The fatal hit has been dealt: the rest of its volley must not
        // count the death, pick the message and end the level again.
        if (health <= 0)
            return;
        const int32_t damage = amount - armour;
        if (damage < 1)
            return;
        if (hitEffectPrefab)
        {
            const Vector3 position = hitEffectPoint->get_position();
            const Quaternion rotation = hitEffectPoint->get_rotation();
            if (poolHitEffect)
                ActorEffects::SpawnPooled(hitEffectPrefab, position, rotation);
            else
                Object::Destroy(Object::Instantiate(hitEffectPrefab, position, rotation), ActorEffects::kDefaultLifetime);
        }
        lastHitForce = force;
        SetHealth(std::max(0, health - damage));
        if (health > 0)
            return;
        Debug::Log(Strings::Concat(String::NewFromUTF8(GameTexts::kPlayerKilledByLog), attackerTag));
        LevelManager::CountPlayerDeath(damageType);
        LevelManager::SetGameOverMessage(damageType);
        if (Strings::Equals(attackerTag, String::NewFromUTF8(GameTexts::kArmedEnemyTag)))
            LevelManager::CountPlayerKilledByEnemy(damageType);
    }
}
