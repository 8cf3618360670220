/*
 * Computes the camera's next position and zoom in one pass and hands them over at its end. The
 * running sum lives in value: BeginFrame restarts it from the camera less the standing offsets,
 * SelectWinner adds one delta, AddAdditiveStates adds the additive ones, and Update adds the
 * offsets. Each step builds on the one before, so their order is fixed. Deltas travel through the
 * MotionState objects, which the sources fill while frozen; disabled or destroyed sources are
 * skipped at each step.
 */
#include "Scripts/Kits/Camera2D/MotionPipeline.h"

#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace Camera2DKit
{
    namespace
    {
        // A destroyed source takes no part; one that is no camera module
        // has no switch and always does.
        bool IsSourceEnabled(const Ref<MotionState>& state)
        {
            Ref<ScriptObject> source = As<ScriptObject>(state->source);
            if (CameraKitChecks::IsNullOrDestroyed(source))
                return false;
            Ref<ICameraModule> module = As<ICameraModule>(source);
            return !module || module->get_Enabled();
        }

        // Runs the source's UpdateMotion on the frozen state; the state thaws
        // however the call ends.
        void UpdateFrozen(const Ref<MotionState>& state)
        {
            struct Thaw
            {
                MotionState* state;
                ~Thaw() { state->frozen = false; }
            };
            state->frozen = true;
            Thaw thaw{ state.operator->() };
            state->source->UpdateMotion(state);
        }

        // The live, enabled constraint in a slot, or null.
        template<class C>
        Ref<C> EnabledConstraint(const Ref<C>& constraint)
        {
            Ref<ICameraModule> module = As<ICameraModule>(As<ScriptObject>(constraint));
            if (!constraint || (module && !module->get_Enabled()))
                return nullptr;
            return constraint;
        }
    }

    Ref<MotionState> MotionPipeline::get_Winner()
    {
        if (!winner || CameraKitChecks::IsNullOrDestroyed(As<ScriptObject>(winner->source)))
            return nullptr;
        return winner;
    }

    Ref<IMotionComponent> MotionPipeline::get_WinnerComponent()
    {
        Ref<MotionState> current = get_Winner();
        return current ? current->source : nullptr;
    }

    void MotionPipeline::OnChanged()
    {
        Ref<ChangedHandler> handlers = Changed;
        if (handlers)
            handlers->Invoke(RefTo(this));
    }

    void MotionPipeline::Update()
    {
        BeginFrame();
        SelectWinner();
        AddAdditiveStates();
        Ref<MotionStateCollection> states = camera->get_MotionStates();
        for (Ref<MotionState> state : states)
            if (IsSourceEnabled(state))
                value = value + state->offset;
        // value keeps the unconstrained sum; the limited copy goes to the camera alone.
        camera->ApplyMotionValue(Constrain(value));
    }

    void MotionPipeline::BeginFrame()
    {
        MotionValue start = camera->GetMotionValue();
        for (Ref<MotionState> state : camera->get_MotionStates())
        {
            if (!IsSourceEnabled(state))
                continue;
            // Read before the source's BeginFrame, which may set a new offset: what has to come
            // off is the amount already in the camera's position. With 0.5 standing, 0.5 - 0.5 +
            // 0.5 stays 0.5.
            const MotionValue previousOffset = state->offset;
            state->source->BeginFrame(state);
            start = start - previousOffset;
        }
        baseValue = value = start;
        winner = nullptr;
    }

    void MotionPipeline::SelectWinner()
    {
        Ref<MotionStateCollection> states = camera->get_MotionStates();
        if (states->get_Count() == 0)
            return;
        Ref<MotionState> best;
        bool allow = false;
        for (Ref<MotionState> state : states)
        {
            if (!IsSourceEnabled(state) || state->additive)
                continue;
            // A winner that does not allow others ends the contest: later states are reset without
            // being run, so no old delta stays in them.
            if (best && !allow)
            {
                state->Reset();
                continue;
            }
            UpdateFrozen(state);
            if (!state->get_HasEffect())
                continue;
            // A later state that does not override keeps its delta, but it is not added. One that
            // does also brings its own allowOthers, which decides for the states after it.
            if (!best || state->overrides)
            {
                if (best)
                    best->Reset();
                best = state;
                allow = state->allowOthers;
            }
        }
        winner = best;
        if (best)
        {
            // Handlers see the base plus the winner's delta, before additive states, offsets and
            // constraints. They run in each update that has a winner, even an unchanged one.
            value = value + best->delta;
            OnChanged();
        }
    }

    void MotionPipeline::AddAdditiveStates()
    {
        for (Ref<MotionState> state : camera->get_MotionStates())
        {
            if (!IsSourceEnabled(state) || !state->additive)
                continue;
            UpdateFrozen(state);
            if (state->get_HasEffect())
                value = value + state->delta;
        }
    }

    MotionValue MotionPipeline::Constrain(MotionValue result)
    {
        if (Ref<IZoomConstraint> zoom = EnabledConstraint(camera->get_ZoomConstraint()))
            result.zoom = zoom->ConstrainZoom(result.zoom);
        if (Ref<IPositionConstraint> position = EnabledConstraint(camera->get_PositionConstraint()))
        {
            // Motion values carry no depth, so z goes in as 0 and is not read back.
            const TarvoEngine::Vector3 p = position->ConstrainPosition(TarvoEngine::Vector3(result.x, result.y, 0));
            result.x = p.x;
            result.y = p.y;
        }
        return result;
    }
}
