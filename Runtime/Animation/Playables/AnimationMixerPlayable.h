#pragma once
// A weighted blend of the node's inputs. Inputs with a weight above 0 take
// part; with normalize-weights set their weights are divided by their sum
// (at least 1e-8). A single input at exactly 1 evaluates straight into the
// output; otherwise each input is evaluated into scratch and accumulated,
// and what the weights leave below 1 goes to the defaults (not for an
// additive input).
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/StateMachineMixerAdapters.h"

class AnimationMixerPlayable : public AnimationPlayable
{
public:
    explicit AnimationMixerPlayable(int32_t playableKind) : AnimationPlayable(playableKind) {}

    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;
    void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override;

    // The node as a controller state's mixer.
    AnimationStateMixer& GetStateMixer() { return m_StateMixer; }

    bool m_NormalizeWeights = false;

private:
    AnimationStateMixer m_StateMixer{ *this };
};
