/*
 * Stores one motion proposal, keeping hasDelta and hasOffset in step with the values as they are
 * set. Ctor binds the state to an owner and a source, and Reset clears the proposal but keeps
 * both.
 */
#include "Scripts/Kits/Camera2D/MotionState.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"

namespace Camera2DKit
{
    void MotionState::Ctor(const Ref<TarvoEngine::Object>& inOwner, const Ref<IMotionComponent>& inSource)
    {
        if (CameraKitChecks::IsNullOrDestroyed(inOwner))
            RaiseArgumentNullException(KitTexts::kOwnerParameter);
        if (CameraKitChecks::IsNullOrDestroyed(As<ScriptObject>(inSource)))
            RaiseArgumentNullException(KitTexts::kSourceParameter);
        owner = inOwner;
        source = inSource;
    }

    void MotionState::set_Delta(MotionValue value)
    {
        delta = value;
        // The comparison is approximate per component, so a move that is nearly zero counts as no
        // move.
        hasDelta = value != MotionValue::get_Zero();
    }

    void MotionState::set_Offset(MotionValue value)
    {
        offset = value;
        hasOffset = value != MotionValue::get_Zero();
    }

    void MotionState::set_Additive(bool value)
    {
        if (frozen)
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kAdditiveWhileFrozen)));
        additive = value;
    }

    void MotionState::Reset()
    {
        // Goes first because it raises while the state is frozen, so a refused Reset leaves every
        // field as it was.
        set_Additive(false);
        delta = MotionValue::get_Zero();
        offset = MotionValue::get_Zero();
        hasDelta = hasOffset = active = allowOthers = overrides = false;
        OnReset();
    }
}
