#pragma once
// "TarvoGame.LevelGoal": a level's exit or objective area. Touched by the
// player, a sidekick or the escorted object (as set) it completes, which
// sets the level's goalReached; rescued sidekicks are delivered to it one by
// one until enough have come. It ends the level when the escorted object is
// gone or too few sidekicks are left alive, plays a short effect when
// anything else touches it, and can hide the player and the sidekicks as if
// they had gone through.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Animator;
    class Collision;
    class Sprite;
}

namespace TarvoGame
{
    class LevelGoal : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelGoal, TarvoEngine::MonoBehaviour, "LevelGoal", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kEffectLifetime = 1.0f;
        // A delivered sidekick's colliders shrink to this radius.
        static constexpr float kDeliveredRadius = 0.01f;

        void Awake();
        // The lose checks; none after the first game over the goal caused or
        // once the goal is reached.
        void Update();
        // The first rule that applies decides; a rule whose goal test fails
        // falls through to the next.
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);
        // May run again: the effect, the destruction and the hiding repeat,
        // the animation does not.
        void Complete();
        // The own game-over message when set, then the level ends.
        void EndWithMessage();
        // At most one per cooldown.
        void PlayTouchEffect();
        Ref<IEnumerator> TouchEffectCooldown();

        static Ref<LevelGoal> get_Instance() { return instance.Get(); }

        bool completeOnPlayer = false;
        bool completeOnSidekick = false;
        bool escortObject = false;
        Ref<String> objectName;
        Ref<TarvoEngine::GameObject> completeEffect;
        bool keepSidekicksVisible = false;
        bool rescueSidekicks = false;
        int32_t sidekicksToRescue = 0;
        int32_t sidekicksAlive = 0;
        bool destroyOnComplete = false;
        bool useOwnGameOverMessage = false;
        Ref<String> ownGameOverMessage;
        Ref<TarvoEngine::GameObject> namedObject;
        bool gameOverTriggered = false;
        bool animateOnComplete = false;
        Ref<TarvoEngine::Animator> goalAnimator;
        int32_t sidekicksDelivered = 0;
        bool completed = false;
        bool touchEffectEnabled = false;
        Ref<TarvoEngine::GameObject> touchEffect;
        Ref<TarvoEngine::Sprite> touchEffectSprite;
        float touchEffectCooldown = 2.0f;
        bool touchEffectReady = true;

        // The live goal, set by Awake.
        static inline StaticRef<LevelGoal> instance;

    private:
        void Deliver(const Ref<TarvoEngine::GameObject>& sidekick);
        void LoseOnce();
    };
}
