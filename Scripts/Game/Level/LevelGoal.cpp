/*
 * Decides how a level ends, with LevelManager's static goalReached as the shared verdict. Contacts
 * go through one ordered chain that completes the goal, delivers a sidekick or plays the touch
 * effect. Update watches for a loss each frame until this goal has caused one. Delivery and the
 * lose check share sidekicksToRescue, which counts down as sidekicks are hidden, so the two must
 * change together.
 */
#include "Scripts/Game/Level/LevelGoal.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> GoalText(const char* text) { return String::NewFromUTF8(text); }
    }

    void LevelGoal::Awake() { instance = RefTo(this); }

    void LevelGoal::Update()
    {
        if (escortObject && !gameOverTriggered)
        {
            namedObject = GameObject::Find(objectName);
            // A missing object is no loss once the goal is reached.
            if (!namedObject && !LevelManager::goalReached)
                LoseOnce();
        }
        if (rescueSidekicks && !gameOverTriggered)
        {
            sidekicksAlive = GameObject::FindGameObjectsWithTag(GoalText(GameTexts::kSidekickTag))->GetLength();
            // With 2 to rescue and 2 alive, one delivery leaves 1 and 1, which is no loss; one
            // death leaves 2 and 1, which is.
            if (sidekicksToRescue > sidekicksAlive && !LevelManager::goalReached)
                LoseOnce();
        }
    }

    void LevelGoal::LoseOnce()
    {
        // Stops both checks in Update from now on, so the level is ended once by this goal.
        gameOverTriggered = true;
        EndWithMessage();
    }

    void LevelGoal::EndWithMessage()
    {
        // Without an own message the one already in LevelManager stays.
        if (useOwnGameOverMessage && ownGameOverMessage)
            LevelManager::gameOverMessage = ownGameOverMessage;
        LevelManager::EndLevel();
    }

    void LevelGoal::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<GameObject> toucher = collision->get_gameObject();
        // Read once before the chain, so the rules all judge the same state.
        const bool reached = LevelManager::goalReached;
        const bool sidekick = toucher->CompareTag(GoalText(GameTexts::kSidekickTag));
        if (completeOnPlayer && !reached && toucher->CompareTag(GoalText(GameTexts::kPlayerTag)))
        {
            Debug::Log(GoalText(GameTexts::kGoalPlayerLog));
            Complete();
        }
        else if (completeOnSidekick && !reached && sidekick)
        {
            Debug::Log(GoalText(GameTexts::kGoalSidekickLog));
            Complete();
        }
        else if (escortObject && !rescueSidekicks && !reached && Strings::Equals(toucher->get_name(), objectName))
        {
            Debug::Log(Strings::Format(GoalText(GameTexts::kGoalObjectLogFormat), objectName));
            Complete();
        }
        else if (sidekick && !reached)
            Deliver(toucher);
        else
            PlayTouchEffect();
    }

    void LevelGoal::Deliver(const Ref<GameObject>& sidekick)
    {
        // Each of its colliders that touched in the step brings a message:
        // the first delivers it, the others change nothing.
        Ref<Sidekick> rescued = sidekick->GetComponent<Sidekick>();
        // Must come before the counts below, or each further contact would lower sidekicksToRescue
        // again.
        if (rescued->delivered)
            return;
        sidekick->GetComponent<CapsuleCollider>()->set_radius(kDeliveredRadius);
        for (Ref<SphereCollider> sphere : sidekick->GetComponentsInChildren<SphereCollider>())
            sphere->set_radius(kDeliveredRadius);
        rescued->delivered = true;
        // Takes the sidekick out of the tag search in Update, matching the decrement below.
        sidekick->SetActive(false);
        ++sidekicksDelivered;
        Debug::Log(Strings::Format(GoalText(GameTexts::kGoalDeliveredLogFormat), sidekicksDelivered));
        --sidekicksToRescue;
        Debug::Log(Strings::Format(GoalText(GameTexts::kGoalToRescueLogFormat), sidekicksToRescue));
        // Starting from 2, the second delivery brings the count to 0 and completes; without
        // rescueSidekicks the count still falls but completes nothing.
        if (rescueSidekicks && sidekicksToRescue == 0)
        {
            Debug::Log(GoalText(GameTexts::kGoalRescuedLog));
            Complete();
        }
        // The motor through which it followed the player goes; the other
        // components stay.
        Object::Destroy(sidekick->GetComponent<MovementMotor>());
    }

    void LevelGoal::Complete()
    {
        // Hiding the sidekicks below lowers the number alive, and this flag keeps Update from
        // taking that for a loss.
        LevelManager::goalReached = true;
        const Vector3 position = get_transform()->get_position();
        if (completeEffect)
            Object::Destroy(Object::Instantiate(completeEffect, position, Quaternion::get_identity()), kEffectLifetime);
        // The completed flag guards the trigger and the hiding of the player together, and is set
        // only when the goal animates.
        if (animateOnComplete && !completed)
        {
            goalAnimator->SetTrigger(GoalText(GameTexts::kGoalCompleteTrigger));
            completed = true;
            GameObject::FindWithTag(GoalText(GameTexts::kPlayerTag))->SetActive(false);
        }
        if (destroyOnComplete)
            Object::Destroy(get_gameObject());
        if (!keepSidekicksVisible)
            for (Ref<GameObject> tagged : GameObject::FindGameObjectsWithTag(GoalText(GameTexts::kSidekickTag)))
                tagged->GetComponent<Sidekick>()->get_gameObject()->SetActive(false);
    }

    void LevelGoal::PlayTouchEffect()
    {
        // A touch during the cooldown is dropped, not queued, and does not lengthen the wait.
        if (!touchEffectEnabled || !touchEffectReady)
            return;
        StartCoroutine(TouchEffectCooldown());
        Ref<GameObject> effect = Object::Instantiate(touchEffect, get_transform()->get_position(), Quaternion::get_identity());
        if (touchEffectSprite)
        {
            Ref<String> spriteName = GoalText(GameTexts::kTouchEffectSpriteName);
            // Only renderers on objects with the set name get the sprite; others in the effect
            // keep theirs.
            for (Ref<SpriteRenderer> renderer : effect->GetComponentsInChildren<SpriteRenderer>())
                if (Strings::Equals(renderer->get_gameObject()->get_name(), spriteName))
                    renderer->set_sprite(touchEffectSprite);
        }
        Object::Destroy(effect, kEffectLifetime);
    }

    Ref<IEnumerator> LevelGoal::TouchEffectCooldown()
    {
        // Cleared ahead of the wait, so touches in the meantime return early from PlayTouchEffect.
        touchEffectReady = false;
        co_yield New<WaitForSeconds>(touchEffectCooldown);
        touchEffectReady = true;
    }
}
