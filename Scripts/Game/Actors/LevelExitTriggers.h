#pragma once
// "TarvoGame.LevelExitTrigger" and "TarvoGame.LevelCompleteTouch": objects
// that complete the level when the player runs into them. Both log, show
// their touch effect and set the level manager's level-complete flag; the
// exit also loads a scene after a delay, the touch may remove itself. Every
// player collision acts again unless the collider goes.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collision;
}

namespace TarvoGame
{
    class LevelExitTrigger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelExitTrigger, TarvoEngine::MonoBehaviour, "LevelExitTrigger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        Ref<IEnumerator> LoadAfterDelay();

        bool disableColliderOnTouch = false;
        float loadDelay = 1.0f;
        Ref<String> sceneName;
        Ref<TarvoEngine::GameObject> touchEffectPrefab;
    };

    class LevelCompleteTouch : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelCompleteTouch, TarvoEngine::MonoBehaviour, "LevelCompleteTouch", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        bool destroyOnTouch = false;
        Ref<TarvoEngine::GameObject> touchEffectPrefab;
    };
}
