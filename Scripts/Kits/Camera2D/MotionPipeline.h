#pragma once
// "Camera2DKit.MotionPipeline": each frame in play mode, where the pixel
// camera should be. From the camera's position and zoom (less the offsets
// the last frame added) the motion components propose moves; the first
// state with an effect wins unless a later one may override it, additive
// states add on top, every standing offset is added, and the zoom and
// position constraints have the last word before the camera takes the
// result.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Scripts/Kits/Camera2D/MotionState.h"

namespace Camera2DKit
{
    class MotionPipeline : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotionPipeline, ScriptObject, "MotionPipeline", "Camera2DKit", KitTexts::kGameImage)
    public:
        using ChangedHandler = Action<Ref<MotionPipeline>>;

        void Ctor(const Ref<PixelCamera>& owner) { camera = owner; }

        Ref<PixelCamera> get_Camera() const { return camera; }
        MotionValue get_BaseValue() const { return baseValue; }
        void set_BaseValue(MotionValue value) { baseValue = value; }
        MotionValue get_Value() const { return value; }
        void set_Value(MotionValue inValue) { value = inValue; }
        // The winning state, or null when none won or its source is destroyed.
        Ref<MotionState> get_Winner();
        Ref<IMotionComponent> get_WinnerComponent();

        void add_Changed(const Ref<ChangedHandler>& handler) { CombineAtomically(Changed, handler); }
        void remove_Changed(const Ref<ChangedHandler>& handler) { RemoveAtomically(Changed, handler); }
        void OnChanged();

        // The frame's run, ending in the camera's ApplyMotionValue. An error a
        // component raises leaves the camera where it was.
        void Update();

        Ref<MotionState> winner;
        Ref<PixelCamera> camera;
        MotionValue baseValue;
        MotionValue value;
        Ref<ChangedHandler> Changed;

    private:
        void BeginFrame();
        void SelectWinner();
        void AddAdditiveStates();
        MotionValue Constrain(MotionValue result);
    };
}
