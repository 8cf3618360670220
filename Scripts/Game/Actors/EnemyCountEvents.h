#pragma once
// "TarvoGame.EnemyCountSceneLoader" and "TarvoGame.EnemyCountEvent": once
// startDelay has passed (so that the enemies made at level start count),
// every frame in which at most enemyThreshold objects carry the armed-enemy
// tag sets them off. The loader loads sceneName after loadDelay, once; the
// event runs its sequence once: the first prefab, the clear-tagged objects
// and the first remove-tagged one destroyed, then after revealDelay the
// second prefab.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class EnemyCountSceneLoader : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnemyCountSceneLoader, TarvoEngine::MonoBehaviour, "EnemyCountSceneLoader", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        Ref<IEnumerator> Start();
        void Update();
        Ref<IEnumerator> LoadAfterDelay();

        bool watchEnemies = false;
        int32_t enemyThreshold = 0;
        float startDelay = 30.0f;
        bool counting = false;
        Ref<Array<Ref<TarvoEngine::GameObject>>> enemies;
        float loadDelay = 1.0f;
        Ref<String> sceneName;
        // The first load ends the level: later frames start no second one.
        bool loadStarted = false;
    };

    class EnemyCountEvent : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnemyCountEvent, TarvoEngine::MonoBehaviour, "EnemyCountEvent", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        Ref<IEnumerator> Start();
        void Update();
        Ref<IEnumerator> RunEvent();

        bool watchEnemies = false;
        int32_t enemyThreshold = 0;
        float startDelay = 30.0f;
        bool counting = false;
        Ref<Array<Ref<TarvoEngine::GameObject>>> enemies;
        bool fired = false;
        bool clearTaggedObjects = true;
        Ref<TarvoEngine::GameObject> firstPrefab;
        float revealDelay = 1.0f;
        Ref<TarvoEngine::GameObject> secondPrefab;
    };
}
