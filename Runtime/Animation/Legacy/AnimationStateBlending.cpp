/*
 * Sorting brings states of one layer together, highest first, and CalculateWeights expects its
 * input in that order because it compares a state's layer only with the one before it. Raw weights
 * are summed first, the sums become scales from the top layer down, and a last pass normalizes the
 * scaled weights.
 */
#include "Runtime/Animation/Legacy/AnimationStateBlending.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Core/Memory/TempAllocation.h"

bool AnimationStateSortsBefore(const AnimationState& a, const AnimationState& b)
{
    if (a.GetLayer() != b.GetLayer())
        return a.GetLayer() > b.GetLayer();
    const core::string& left = a.GetName();
    const core::string& right = b.GetName();
    const size_t common = std::min(left.size(), right.size());
    const int order = std::memcmp(left.c_str(), right.c_str(), common);
    // Equal names give false, as the strict order of std::sort requires.
    return order != 0 ? order > 0 : left.size() > right.size();
}

bool AnimationStateContributes(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > 0.0001f && state.GetBlendMode() == AnimationState::kBlendNormal;
}

void CalculateWeights(const AnimationState* const* states, const bool* contributes, size_t count, float* weights)
{
    if (count == 0)
        return;
    ALLOC_TEMP(groupOf, size_t, count);
    ALLOC_TEMP(groupSums, float, count + 1);
    size_t group = 0;
    groupSums[0] = 0.0f;
    int32_t previousLayer = states[0]->GetLayer();
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t layer = states[i]->GetLayer();
        weights[i] = 0.0f;
        groupOf[i] = group;
        if (contributes[i])
        {
            if (layer != previousLayer)
                groupSums[++group] = 0.0f;
            groupSums[group] += states[i]->GetWeight();
            weights[i] = states[i]->GetWeight();
            groupOf[i] = group;
        }
        previousLayer = layer;
    }
    // Each group's sums become the scale its states take.
    float remaining = 1.0f;
    for (size_t g = 0; g <= group; ++g)
    {
        const float sum = groupSums[g];
        // With a top sum of 0.5 the scale is 1 and 0.5 remains; two states of weight 2 below it
        // get 0.5 / 4 = 0.125, so 0.25 each.
        groupSums[g] = remaining / std::max(sum, 1.0f);
        remaining = remaining - sum * remaining;
        // A sum above 1 makes this negative; the negated test also catches NaN.
        if (!(remaining > 0.0f))
            remaining = 0.0f;
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        weights[i] *= groupSums[groupOf[i]];
        total += weights[i];
    }
    for (size_t i = 0; i < count; ++i)
        weights[i] = total > 0.0001f ? weights[i] / total : 0.0f;
}
