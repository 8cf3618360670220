/*
 * Both components share one pattern: Start waits out the delay and turns counting on, and Update
 * then searches for the armed enemies each frame and compares their number with the threshold. Two
 * templates hold that common part and work on the public fields that both classes declare under
 * the same names. When the condition holds, Update starts a coroutine, and a flag on the component
 * keeps the work from being done twice. The loader tests its flag before starting the coroutine,
 * the event inside it.
 */
#include "Scripts/Game/Actors/EnemyCountEvents.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> CountText(const char* text) { return String::NewFromUTF8(text); }

        // The frame's check of both components: true when they are
        // counting and few enough armed enemies are left.
        template<class C>
        bool FewEnemiesLeft(C& component)
        {
            // Leaving here also skips the scene search, so enemies keeps its old value until
            // counting begins.
            if (!component.watchEnemies || !component.counting)
                return false;
            component.enemies = GameObject::FindGameObjectsWithTag(CountText(GameTexts::kArmedEnemyTag));
            // The threshold itself counts as few enough: with 2, two enemies pass and three do
            // not.
            return component.enemyThreshold >= component.enemies->GetLength();
        }

        // The component is taken by value, so the coroutine holds its own reference across the
        // wait.
        template<class C>
        Ref<IEnumerator> CountAfterDelay(Ref<C> component)
        {
            co_yield New<WaitForSeconds>(component->startDelay);
            component->counting = true;
        }

        void CreateInFront(MonoBehaviour& component, const Ref<GameObject>& prefab)
        {
            Object::Instantiate(prefab, ActorEffects::InFront(component.get_transform()->get_position()), Quaternion::get_identity());
        }
    }

    Ref<IEnumerator> EnemyCountSceneLoader::Start() { return CountAfterDelay(RefTo(this)); }

    void EnemyCountSceneLoader::Update()
    {
        // The count stands first, so enemies is refreshed even after the load has started.
        if (FewEnemiesLeft(*this) && !loadStarted)
        {
            loadStarted = true;
            StartCoroutine(LoadAfterDelay());
        }
    }

    Ref<IEnumerator> EnemyCountSceneLoader::LoadAfterDelay()
    {
        co_yield New<WaitForSeconds>(loadDelay);
        SceneManagement::SceneManager::LoadScene(sceneName);
    }

    Ref<IEnumerator> EnemyCountEvent::Start() { return CountAfterDelay(RefTo(this)); }

    void EnemyCountEvent::Update()
    {
        if (FewEnemiesLeft(*this))
            StartCoroutine(RunEvent());
    }

    Ref<IEnumerator> EnemyCountEvent::RunEvent()
    {
        // Update starts this coroutine in every frame in which the condition holds; all runs after
        // the first end here. The flag must therefore be set before the first wait.
        if (fired)
            co_return;
        fired = true;
        CreateInFront(*this, firstPrefab);
        if (clearTaggedObjects)
        {
            Debug::Log(CountText(GameTexts::kClearingLog));
            for (Ref<GameObject> cleared : GameObject::FindGameObjectsWithTag(CountText(GameTexts::kClearTag)))
                Object::Destroy(cleared);
        }
        Object::Destroy(GameObject::FindWithTag(CountText(GameTexts::kRemoveTag)));
        Debug::Log(CountText(GameTexts::kRemovedLog));
        co_yield New<WaitForSeconds>(revealDelay);
        Debug::Log(CountText(GameTexts::kRevealLog));
        CreateInFront(*this, secondPrefab);
    }
}
