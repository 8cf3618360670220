/*
 * Both components pass a collision to one shared helper, which filters by the toucher's tag, does
 * the common work and reports whether it was the player. Each then does its own follow-up only on
 * true. The completion flag is static on the level manager, so it outlives the touched object.
 */
#include "Scripts/Game/Actors/LevelExitTriggers.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The steps both share when the player touches the object: the log,
        // the effect (a new instance that lives 1 s) and the flag. False for
        // any other toucher.
        bool CompleteOnPlayerTouch(MonoBehaviour& touched, const Ref<Collision>& collision, const Ref<GameObject>& effectPrefab)
        {
            if (!collision->get_gameObject()->CompareTag(String::NewFromUTF8(GameTexts::kPlayerTag)))
                return false;
            Debug::Log(String::NewFromUTF8(GameTexts::kExitTouchedLog));
            ActorEffects::Show(effectPrefab, false, touched.get_transform()->get_position(), ActorEffects::kDefaultLifetime);
            LevelManager::levelComplete = true;
            return true;
        }
    }

    void LevelExitTrigger::OnCollisionEnter(const Ref<Collision>& collision)
    {
        if (!CompleteOnPlayerTouch(*this, collision, touchEffectPrefab))
            return;
        // The flag is already set while this wait runs. The coroutine belongs to this component,
        // so deactivating the object here would end it before the scene loads; only the collider
        // is switched off.
        StartCoroutine(LoadAfterDelay());
        if (disableColliderOnTouch)
            GetComponent<Collider>()->set_enabled(false);
    }

    Ref<IEnumerator> LevelExitTrigger::LoadAfterDelay()
    {
        co_yield New<WaitForSeconds>(loadDelay);
        SceneManagement::SceneManager::LoadScene(sceneName);
    }

    void LevelCompleteTouch::OnCollisionEnter(const Ref<Collision>& collision)
    {
        // The helper stands first in the condition because its effects must happen even when
        // destroyOnTouch is false.
        if (CompleteOnPlayerTouch(*this, collision, touchEffectPrefab) && destroyOnTouch)
            Object::Destroy(get_gameObject());
    }
}
