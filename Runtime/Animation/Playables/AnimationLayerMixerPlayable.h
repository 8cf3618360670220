#pragma once
// Layers stacked in input order: each layer evaluates into a buffer of its
// own, is cut to its value mask (a controller layer's skeleton mask) and
// blended over the layers below at its input weight, additive or override,
// with root motion where the layer's mask holds the root-motion bone. A
// single non-additive layer evaluates straight into the output.
#include "Runtime/Animation/Motus/HumanPose/HumanPose.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace motus
{
struct ControllerConstant;
struct ValueArrayMask;
}

struct LayerMixerLayer
{
    const motus::HumanPoseMask* bodyMask = nullptr;
    // The weight as last set, negative too; only event collection reads it.
    float weight = 0.0f;
    bool additive = false;
};

class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    explicit AnimationLayerMixerPlayable(int32_t playableKind);
    ~AnimationLayerMixerPlayable() override;

    // The input weight ignores a negative weight; the layer record keeps it.
    void SetInputWeight(int32_t index, float weight) override;
    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;
    // A made connection grows the layer records to the input count.
    bool SetInputConnection(Playable* source, int32_t port) override;
    void EvaluatePose(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) override;
    // Only layers whose record weight is above 0.
    void CollectEventWindows(dynamic_array<ClipEventWindow>& windows, float weight) override;
    void AllocateBindings(const PlayableEvaluationSettings& settings) override;
    void DeallocateBindings() override;

    LayerMixerLayer* GetLayer(int32_t index);
    void SetControllerConstant(const motus::ControllerConstant* constant) { m_ControllerConstant = constant; }
    const motus::ValueArrayMask* GetLayerMask(int32_t index) const;
    bool GetLayerRootFlag(int32_t index) const;
    // The buffer layer index evaluates into; null before binding.
    const motus::PlayableEvalOutput* GetLayerPose(int32_t index) const
    {
        return index >= 0 && size_t(index) < m_LayerPoses.size() ? m_LayerPoses[size_t(index)] : nullptr;
    }

private:
    void BindLayerMask(const PlayableEvaluationSettings& settings, int32_t layer);
    void EvaluateSingleLayer(const PlayableEvaluationSettings& settings, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output);

    dynamic_array<motus::PlayableEvalOutput*> m_LayerPoses{kMemDynamicArray};
    motus::ValueArrayMask** m_LayerMasks = nullptr;
    uint8_t* m_LayerRootFlags = nullptr;
    dynamic_array<LayerMixerLayer> m_Layers{kMemDynamicArray};
    const motus::ControllerConstant* m_ControllerConstant = nullptr;
};
