/*
 * Drives the dropper by adding up frame time and the two captive loops by timers that call Loop by
 * name. Start enters Loop only for a captive, and each Loop schedules the next one without asking
 * whether it is still wanted. What ends the effect is the stopped flag: Update sets it once the
 * sidekick is active, and SpawnHelp and Show return when they see it.
 */
#include "Scripts/Game/Actors/CaptiveCompanions.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The timer finds the method by this text, so it has to match the name Loop is called by
        // in both looping classes.
        Ref<String> LoopName() { return String::NewFromUTF8(GameTexts::kCaptiveLoopMethodName); }
    }

    void SidekickItemDropper::Update()
    {
        // A sidekick placed free keeps the value of the data; so does one
        // whose object is gone.
        Ref<Sidekick> sidekick = sidekickObject ? sidekickObject->GetComponent<Sidekick>() : Ref<Sidekick>();
        if (sidekick && sidekick->captive)
            sidekickActive = sidekick->active;
        if (!timedDrops || !dropsActive || !sidekickActive)
            return;
        // A frame either drops or adds time, never both. Even with an interval of 0 the timer must
        // first rise above 0, so drops come every second frame.
        if (dropTimer > dropInterval)
        {
            Drop();
            if (!repeatDrops)
                dropsActive = false;
        }
        else
            dropTimer += Time::get_deltaTime();
    }

    void SidekickItemDropper::Drop()
    {
        lastOffset = randomOffset ? Vector3(Random::Range(offsetXMin, offsetXMax), Random::Range(offsetYMin, offsetYMax), 0.0f) : Vector3::get_zero();
        // Nothing to drop is no drop; the interval starts again all the same.
        const int32_t count = dropPrefabs ? dropPrefabs->GetLength() : 0;
        if (count > 0)
        {
            // The integer Range leaves out its upper bound, so count is never picked: one prefab
            // always gives index 0.
            Ref<GameObject> prefab = dropPrefabs->Get(Random::Range(0, count));
            const Vector3 position = get_transform()->get_position() + lastOffset;
            if (poolDrops)
                ActorEffects::EffectsPool()->Spawn(prefab, position, Quaternion::get_identity());
            else
                Object::Instantiate(prefab, position, Quaternion::get_identity());
        }
        // Reset here rather than in Update, so a direct call to Drop restarts the interval too.
        dropTimer = 0.0f;
    }

    void CaptiveHelpCall::Start()
    {
        // The Sidekick has to be on this same object, unlike the dropper's, which is reached
        // through sidekickObject.
        if (GetComponent<Sidekick>()->captive)
            Loop();
        else
            stopped = true;
    }

    void CaptiveHelpCall::Update()
    {
        if (GetComponent<Sidekick>()->active)
            stopped = true;
    }

    void CaptiveHelpCall::Loop()
    {
        delay = Random::Range(delayMin, delayMax);
        SpawnHelp();
        Invoke(LoopName(), delay);
    }

    void CaptiveHelpCall::SpawnHelp()
    {
        if (!helpPrefab || stopped)
            return;
        Ref<Transform> transform = get_transform();
        Object::Instantiate(helpPrefab, transform->get_position(), Quaternion::get_identity())->get_transform()->set_parent(transform);
    }

    void CaptiveBubble::Start()
    {
        // Runs for free sidekicks too, so a bubble left visible in the scene data does not stay
        // on.
        Hide();
        if (GetComponent<Sidekick>()->captive)
            Loop();
        else
            stopped = true;
    }

    void CaptiveBubble::Update()
    {
        if (stopped || !GetComponent<Sidekick>()->active)
            return;
        stopped = true;
        HideForGood();
    }

    void CaptiveBubble::Loop()
    {
        wait = Random::Range(waitMin, waitMax);
        show = Random::Range(showMin, showMax);
        Show();
        // Both timers count from now, not one after the other: wait 4 and show 2 give 2 s shown
        // and 2 s hidden. show has to be shorter than wait for the bubble to disappear between
        // rounds.
        Invoke(LoopName(), wait);
        Invoke(String::NewFromUTF8(GameTexts::kCaptiveHideMethodName), show);
    }

    void CaptiveBubble::Show()
    {
        if (!bubble || stopped)
            return;
        bubble->SetActive(true);
        bubble->get_transform()->set_parent(get_transform());
    }

    void CaptiveBubble::Hide()
    {
        if (bubble)
            bubble->SetActive(false);
    }

    void CaptiveBubble::HideForGood() { Hide(); }
}
