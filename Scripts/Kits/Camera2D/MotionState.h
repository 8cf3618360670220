#pragma once
// "Camera2DKit.MotionState" with the contracts of the camera's modules:
// "ICameraModule" (every motion component and constraint) and
// "IMotionComponent" (a module that proposes moves). A state is one motion
// component's proposal for the current frame: a move (delta) that competes
// with the other states or, when additive, adds on top of the winner, and a
// standing offset the pipeline adds after all moves and takes off again at
// the start of the next frame.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/Camera2D/MotionValue.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class PixelCamera;
    class MotionState;

    class ICameraModule
    {
        TARVO_INTERFACE(ICameraModule)
    public:
        virtual Ref<PixelCamera> get_PixelCamera() = 0;
        virtual bool get_Enabled() = 0;
        virtual void set_Enabled(bool value) = 0;
    };

    class IMotionComponent
    {
        TARVO_INTERFACE(IMotionComponent)
    public:
        virtual Ref<MotionState> CreateState(const Ref<PixelCamera>& owner) = 0;
        virtual void BeginFrame(const Ref<MotionState>& state) = 0;
        virtual void UpdateMotion(const Ref<MotionState>& state) = 0;
    };

    class MotionState : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotionState, ScriptObject, "MotionState", "Camera2DKit", KitTexts::kGameImage)
    public:
        // A null or destroyed owner or source raises ArgumentNullException.
        void Ctor(const Ref<TarvoEngine::Object>& owner, const Ref<IMotionComponent>& source);

        Ref<TarvoEngine::Object> get_Owner() const { return owner; }
        Ref<IMotionComponent> get_Source() const { return source; }
        MotionValue get_Delta() const { return delta; }
        void set_Delta(MotionValue value);
        MotionValue get_Offset() const { return offset; }
        void set_Offset(MotionValue value);
        bool get_HasDelta() const { return hasDelta; }
        void set_HasDelta(bool value) { hasDelta = value; }
        bool get_HasOffset() const { return hasOffset; }
        void set_HasOffset(bool value) { hasOffset = value; }
        bool get_Active() const { return active; }
        void set_Active(bool value) { active = value; }
        bool get_Additive() const { return additive; }
        // Refused (InvalidOperationException) while the state is frozen.
        void set_Additive(bool value);
        bool get_AllowOthers() const { return allowOthers; }
        void set_AllowOthers(bool value) { allowOthers = value; }
        bool get_Overrides() const { return overrides; }
        void set_Overrides(bool value) { overrides = value; }
        bool get_HasEffect() const { return active || hasDelta || hasOffset; }
        bool get_Frozen() const { return frozen; }
        void set_Frozen(bool value) { frozen = value; }

        // Back to no proposal (refused while frozen), then OnReset.
        void Reset();
        virtual void OnReset() {}

        bool frozen = false;
        bool additive = false;
        MotionValue delta;
        MotionValue offset;
        Ref<TarvoEngine::Object> owner;
        Ref<IMotionComponent> source;
        bool hasDelta = false;
        bool hasOffset = false;
        bool active = false;
        bool allowOthers = false;
        bool overrides = false;
    };
}
