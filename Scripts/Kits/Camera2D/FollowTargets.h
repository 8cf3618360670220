#pragma once
// "Camera2DKit.FollowTargets": a motion component that moves the camera
// onto the average position of its targets. Destroyed targets drop out of
// the list at every update; with none left it proposes nothing.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Kits/Camera2D/MotionComponent.h"

namespace Camera2DKit
{
    class FollowTargets : public MotionComponent, public IMotionComponent
    {
        TARVO_CLASS_NAMED(FollowTargets, MotionComponent, "FollowTargets", "Camera2DKit", KitTexts::kGameImage, IMotionComponent)
    public:
        void Ctor();

        bool get_Overrides() const { return overrides; }
        void set_Overrides(bool value) { overrides = value; }
        // The list itself, without destroyed and null entries.
        Ref<List<Ref<TarvoEngine::Transform>>> get_Targets();
        // The first entry, or null.
        Ref<TarvoEngine::Transform> get_Target();
        // Makes the given transform (even null) the only entry.
        void set_Target(const Ref<TarvoEngine::Transform>& value);
        void RemoveDestroyedTargets();
        // The mean world position; ArgumentNullException for a null list,
        // ArgumentException for an empty one.
        static TarvoEngine::Vector3 AveragePosition(const Ref<List<Ref<TarvoEngine::Transform>>>& list);

        Ref<MotionState> CreateState(const Ref<PixelCamera>& owner) override;
        void BeginFrame(const Ref<MotionState>&) override {}
        void UpdateMotion(const Ref<MotionState>& state) override;

        bool overrides = true;
        Ref<List<Ref<TarvoEngine::Transform>>> targets;
    };
}
