/*
 * Turns a list of transforms into a proposed move for the motion pipeline. CreateState ties this
 * component to a state, and each UpdateMotion prunes the list, averages what is left and writes
 * the difference from the camera into that state. The camera itself is not moved here.
 */
#include "Scripts/Kits/Camera2D/FollowTargets.h"

#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    void FollowTargets::Ctor() { targets = New<List<Ref<TE::Transform>>>(); }

    Ref<List<Ref<TE::Transform>>> FollowTargets::get_Targets()
    {
        RemoveDestroyedTargets();
        return targets;
    }

    // Does not prune first, unlike get_Targets, so the entry may be a destroyed transform until
    // the next update.
    Ref<TE::Transform> FollowTargets::get_Target() { return targets->get_Count() > 0 ? targets->get_Item(0) : nullptr; }

    void FollowTargets::set_Target(const Ref<TE::Transform>& value)
    {
        targets->Clear();
        targets->Add(value);
    }

    void FollowTargets::RemoveDestroyedTargets()
    {
        targets->RemoveAll(Predicate<Ref<TE::Transform>>::FromLambda([](Ref<TE::Transform> target) { return CameraKitChecks::IsNullOrDestroyed(target); }));
    }

    TE::Vector3 FollowTargets::AveragePosition(const Ref<List<Ref<TE::Transform>>>& list)
    {
        if (!list)
            RaiseArgumentNullException(KitTexts::kListParameter);
        if (list->get_Count() == 0)
            RaiseKitArgumentError<ArgumentException>(KitTexts::kNoTargets, KitTexts::kListParameter);
        TE::Vector3 sum(0, 0, 0);
        for (Ref<TE::Transform> target : list)
            sum = sum + target->get_position();
        return sum / static_cast<float>(list->get_Count());
    }

    Ref<MotionState> FollowTargets::CreateState(const Ref<PixelCamera>& owner)
    {
        return New<MotionState>(Ref<TE::Object>(owner), Ref<IMotionComponent>(RefTo(this)));
    }

    void FollowTargets::UpdateMotion(const Ref<MotionState>& state)
    {
        MotionValue move;
        RemoveDestroyedTargets();
        if (targets->get_Count() > 0)
        {
            const TE::Vector3 average = AveragePosition(targets);
            const TE::Vector3 from = get_PixelCamera()->get_Position();
            // A move is a difference, not a destination: average (2, 1) seen from (1, 1) gives (1,
            // 0). The targets' depth stays out of it.
            move = MotionValue(average.x - from.x, average.y - from.y, 0);
        }
        // Written even without targets, so that an empty move replaces the last frame's delta.
        state->set_Delta(move);
        state->set_Overrides(overrides);
    }
}
