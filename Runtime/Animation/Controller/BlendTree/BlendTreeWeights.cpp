/*
 * Turns a blend tree and the current parameter values into a list of weighted clips and one
 * blended duration. ComputeBlendTreeLeaves walks the nodes once in array order and hands each
 * node's weight down to its children, so a parent has to stand before its children in the array.
 * How a blend node splits its weight depends on its type: direct, by thresholds on a line, or by
 * positions in a plane. The child weights and the 2D scratch are overwritten by each blend node,
 * so they are used up before the next one is visited. Nothing is allocated here; the list and the
 * workspace come from the caller, already sized.
 */
#include "Runtime/Animation/Controller/BlendTree/BlendTreeWeights.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Controller/BlendTree/BlendTreeRecords.h"
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Parameters/ControllerParameters.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"

namespace motus
{
namespace
{
    const float kBlendPi = 3.14159265358979f;

    // An exact test without tolerance: a child at (0.001, 0) still counts as having a direction.
    bool IsOrigin(Vector2f p)
    {
        return p.x == 0.0f && p.y == 0.0f;
    }

    float Length(Vector2f p)
    {
        return std::sqrt(Dot(p, p));
    }

    // Perpendicular dot: positive when b lies to the left of a.
    float Cross(Vector2f a, Vector2f b)
    {
        return a.x * b.y - a.y * b.x;
    }

    void Fill(float* weights, uint32_t count, float value)
    {
        std::fill(weights, weights + count, value);
    }

    // Scales the weights to a sum of 1, so 0.5, 1, 0.5 becomes 0.25, 0.5, 0.25. The count must not
    // be 0; both callers return earlier in that case.
    void DivideBySumOrShare(float* weights, uint32_t count)
    {
        float sum = 0.0f;
        for (uint32_t i = 0; i < count; ++i)
            sum += weights[i];
        // A sum of 0 (every child outside its band) shares alike rather than
        // dividing by zero.
        if (sum > 0.0f)
            for (uint32_t i = 0; i < count; ++i)
                weights[i] /= sum;
        else
            Fill(weights, count, 1.0f / float(count));
    }

    // A missing parameter reads as 0, so a node never depends on what an
    // earlier node left in the scratch.
    float ParameterValue(const ParameterSource& source, uint32_t id)
    {
        return source.m_Values != nullptr ? FloatParameterOr(source.m_Constant, *source.m_Values, id, 0.0f) : 0.0f;
    }

    // The clip's stop minus start time through the set's entry; 0 for a
    // missing clip or muscle constant.
    float ClipLengthOf(const ClipSet* set, uint32_t clipID)
    {
        if (set == nullptr || clipID >= set->m_ClipCount)
            return 0.0f;
        const AnimationClip* clip = set->m_Entries[clipID].m_Clip;
        const ClipMuscleConstant* constant = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        return constant != nullptr ? constant->m_StopTime - constant->m_StartTime : 0.0f;
    }

    // Each child's weight is the value of its own parameter, with negative values weighing 0.
    // Children beyond the id list also weigh 0.
    void DirectChildWeights(const BlendTreeNodeConstant& node, const ParameterSource& source, float* weights)
    {
        const BlendDirectDataConstant* data = node.m_BlendDirectData.Get();
        const uint32_t* ids = data != nullptr ? data->m_ChildBlendEventIDArray.Get() : nullptr;
        const uint32_t count = data != nullptr ? std::min(node.m_ChildCount, data->m_ChildBlendEventIDCount) : 0;
        Fill(weights, node.m_ChildCount, 0.0f);
        float total = 0.0f;
        for (uint32_t j = 0; j < count; ++j)
        {
            const float value = ParameterValue(source, ids[j]);
            weights[j] = std::max(value, 0.0f);
            total += value;
        }
        // Only totals above 1 are scaled down, and only if the node asks for it: 1.5 and 0.5
        // become 0.75 and 0.25, while 0.2 and 0.3 stay as they are. A total above 1 also means the
        // loop ran, so data is not null here.
        if (total > 1.0f && data->m_NormalizedBlendValues)
            for (uint32_t j = 0; j < count; ++j)
                weights[j] /= total;
    }
}

// Gives x's two neighbouring thresholds a share by closeness; the thresholds are expected in
// ascending order. With 0, 1, 3 and x = 2 the second child gets (2 - 3) / (1 - 3) = 0.5, the third
// (2 - 1) / (3 - 1) = 0.5 and the first 0. Children without a threshold weigh 0.
void Weights1D(const Blend1dDataConstant& data, uint32_t childCount, float x, float* weights)
{
    const float* t = data.m_ChildThresholdArray.Get();
    const uint32_t n = std::min(childCount, data.m_ChildThresholdCount);
    Fill(weights, childCount, 0.0f);
    if (n == 0)
        return;
    // Beyond either end the end child takes the full weight: with thresholds 0, 1, 3 an x of 5
    // becomes 3. The min and max keep the lower bound below the upper one, which std::clamp
    // requires.
    x = std::clamp(x, std::min(t[0], t[n - 1]), std::max(t[0], t[n - 1]));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (x >= t[i])
        {
            if (i + 1 == n)
                weights[i] = 1.0f;
            else if (x <= t[i + 1])
                weights[i] = t[i] == t[i + 1] ? 1.0f : (x - t[i + 1]) / (t[i] - t[i + 1]);
        }
        else if (i == 0)
            weights[i] = 1.0f;
        else if (x >= t[i - 1])
            weights[i] = t[i] == t[i - 1] ? 1.0f : (x - t[i - 1]) / (t[i] - t[i - 1]);
    }
}

// Picks the child nearest in direction on either side of the input and places the input in the
// triangle they form with the origin. What the two don't take goes to the child at the origin or,
// without one, to the children in equal parts.
void Weights2DSimpleDirectional(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights)
{
    Fill(weights, childCount, 0.0f);
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const uint32_t n = std::min(childCount, data.m_ChildPositionCount);
    // A lone child takes the full weight whatever its position, even when no positions are stored.
    if (childCount == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    if (p == nullptr || n == 0)
        return;
    // An input at the origin has no direction to compare, so it is settled here: the child at the
    // origin takes the full weight, or the children share it.
    if (IsOrigin(input))
    {
        const Vector2f* centre = std::find_if(p, p + n, IsOrigin);
        if (centre != p + n)
            weights[centre - p] = 1.0f;
        else
            Fill(weights, n, 1.0f / float(n));
        return;
    }
    int32_t centre = -1;
    int32_t left = -1;
    int32_t right = -1;
    float bestLeft = -100000.0f;
    float bestRight = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsOrigin(p[i]))
        {
            // Two centres leave the input nowhere to go.
            if (centre != -1)
            {
                Fill(weights, n, 0.0f);
                return;
            }
            centre = int32_t(i);
            continue;
        }
        const Vector2f direction = p[i] / Length(p[i]);
        // The input's length scales each of these products alike, so the largest one belongs to
        // the smallest angle and the input need not be normalized.
        const float dot = Dot(direction, input);
        // A child exactly in line with the input has a cross product of 0 and competes on the
        // right side.
        if (Cross(direction, input) > 0.0f)
        {
            if (dot > bestLeft)
            {
                bestLeft = dot;
                left = int32_t(i);
            }
        }
        else if (dot > bestRight)
        {
            bestRight = dot;
            right = int32_t(i);
        }
    }
    float h = 1.0f;
    if (left != -1 && right != -1)
    {
        const Vector2f l = p[left];
        const Vector2f r = p[right];
        const float det = Cross(l, r);
        // Collinear neighbours span no triangle: as if the pair were
        // missing, rather than dividing by zero.
        if (det != 0.0f)
        {
            // Solves wl * l + wr * r = input. With l = (1, 0), r = (0, 1) and input (0.25, 0.5),
            // det is 1, wl is 0.25, wr is 0.5 and h, the origin's share, is 0.25.
            float wl = (r.y * input.x - r.x * input.y) / det;
            float wr = (l.x * input.y - l.y * input.x) / det;
            h = 1.0f - wl - wr;
            // The input lies beyond the line from l to r, so the origin gets nothing and the pair
            // is scaled to a sum of 1. With the same l and r, the input (1, 1) gives 1 and 1,
            // which become 0.5 each.
            if (h < 0.0f)
            {
                const float sum = wl + wr;
                wl /= sum;
                wr /= sum;
                h = 0.0f;
            }
            else if (h > 1.0f)
            {
                h = 1.0f;
                wl = 0.0f;
                wr = 0.0f;
            }
            weights[left] = wl;
            weights[right] = wr;
        }
    }
    // If one side had no child, h is still 1 and the whole weight is given out here. Otherwise
    // this adds the remainder: an h of 0.25 over four children adds 0.0625 to each, and the sum
    // stays 1.
    if (centre != -1)
        weights[centre] = h;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += h / float(n);
}

// Compares children by angle and by distance from the origin. A child's weight is the smallest
// value its neighbours allow it, and the results are then scaled to a sum of 1. The scratch must
// hold childCount entries.
void Weights2DFreeformDirectional(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights,
    Vector2f* scratch)
{
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2f* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* pairInverses = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const uint32_t n = childCount;
    if (n == 0 || p == nullptr || magnitudes == nullptr || pairVectors == nullptr || pairInverses == nullptr || neighbours == nullptr)
    {
        Fill(weights, n, 0.0f);
        return;
    }
    const float g = Length(input);
    for (uint32_t i = 0; i < n; ++i)
    {
        float angle = 0.0f;
        if (!IsOrigin(p[i]) && !IsOrigin(input))
        {
            // Rounding can push the quotient slightly past 1, for which acos would give NaN. The
            // cross product then supplies the sign that acos loses.
            angle = std::acos(std::clamp(Dot(p[i], input) / (Length(p[i]) * g), -1.0f, 1.0f));
            if (Cross(p[i], input) < 0.0f)
                angle = -angle;
        }
        // Holds the signed angle from the child to the input in x and how much farther out the
        // input lies in y. It is filled for the whole node first, because the loop below also
        // reads the entries of neighbours.
        scratch[i] = Vector2f(angle, g - magnitudes[i]);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        // An upper limit from the angle alone: 1 in the child's own direction, 0.5 at a right
        // angle, 0 when opposite.
        float w = 1.0f - std::fabs(scratch[i].x) / kBlendPi;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
        {
            const uint32_t j = list.m_NeighborArray.Get()[k];
            const Vector2f pair = pairVectors[i + j * n];
            float c = pair.x;
            const float dv = pair.y;
            const float f = pairInverses[i + j * n];
            const float e = scratch[i].y;
            float a = scratch[i].x;
            // A child at the origin has no direction, so the pair's stored angle is replaced by
            // the input's angle to the other child of the pair.
            if (IsOrigin(p[i]))
                c = scratch[j].x;
            else if (IsOrigin(p[j]))
                c = scratch[i].x;
            else if (c == 0.0f || IsOrigin(input))
                a = c;
            // Measures how far the input has moved from child i towards child j. With dv = 1, f =
            // 1, e = 0.25 and c = 0 it gives 0.75.
            const float h = 1.0f - (dv * (e * f) + c * a) / (dv * dv + c * c);
            // The input has reached or passed this neighbour, so the child is out and its other
            // neighbours can't bring it back.
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    DivideBySumOrShare(weights, n);
}

// Like the directional variant, but with plain offsets in the plane instead of angles and
// distances, so it needs no scratch.
void Weights2DFreeformCartesian(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights)
{
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const Vector2f* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* pairInverses = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const uint32_t n = childCount;
    if (n == 0 || p == nullptr || pairVectors == nullptr || pairInverses == nullptr || neighbours == nullptr)
    {
        Fill(weights, n, 0.0f);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f u = input - p[i];
        float w = 1.0f;
        const MotionNeighborList& list = neighbours[i];
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
        {
            const uint32_t j = list.m_NeighborArray.Get()[k];
            if (j == i)
                continue;
            // The pair tables are laid out with i running fastest, hence i + j * n. With u = (0.5,
            // 0), a pair vector of (2, 0) and an inverse of 0.25, v is 1 - 1 * 0.25 = 0.75.
            const float v = 1.0f - Dot(u, pairVectors[i + j * n]) * pairInverses[i + j * n];
            if (v < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, v);
        }
        weights[i] = w;
    }
    DivideBySumOrShare(weights, n);
}

// Writes childCount weights, so childWeights must have room for that many. A node without the data
// its type needs gets zeros, and so does a direct node, whose weights ComputeBlendTreeLeaves works
// out separately.
void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWeightWorkspace& workspace, float* childWeights,
    float x, float y)
{
    const uint32_t n = node.m_ChildCount;
    const Vector2f input(x, y);
    const Blend2dDataConstant* plane = node.m_Blend2dData.Get();
    switch (node.m_BlendType)
    {
        case kBlendSimple1D:
            if (const Blend1dDataConstant* line = node.m_Blend1dData.Get())
                return Weights1D(*line, n, x, childWeights);
            break;
        case kBlendSimpleDirectional2D:
            if (plane != nullptr)
                return Weights2DSimpleDirectional(*plane, n, input, childWeights);
            break;
        case kBlendFreeformDirectional2D:
            // The scratch has m_NodeCount entries, and this method writes one per child.
            if (plane != nullptr && n <= workspace.m_NodeCount)
                return Weights2DFreeformDirectional(*plane, n, input, childWeights, workspace.m_Scratch);
            break;
        case kBlendFreeformCartesian2D:
            if (plane != nullptr)
                return Weights2DFreeformCartesian(*plane, n, input, childWeights);
            break;
        default:
            break;
    }
    Fill(childWeights, n, 0.0f);
}

void ComputeBlendTreeLeaves(const BlendTreeConstant& tree, const ParameterSource& source, BlendTreeLeafList& list,
    BlendTreeWeightWorkspace& workspace, const ClipSet* clipSet)
{
    // With each id at -1 beforehand, the list is ended wherever writing stops. A list filled to
    // capacity has no end mark, so a reader must also stop at m_Capacity.
    for (uint32_t e = 0; e < list.m_Capacity; ++e)
        list.m_Leaves[e].m_ClipID = -1;
    list.m_Duration = 0.0f;
    // The scratch is sized for the largest tree of the state machine; a
    // larger one is a fault of its creator and weighs nothing.
    if (tree.m_NodeCount == 0 || tree.m_NodeCount > workspace.m_NodeCount)
    {
        list.m_Duration = 1.0f;
        return;
    }
    float* weight = workspace.m_NodeWeights;
    float* childWeights = workspace.m_ChildWeights;
    // The workspace still holds the weights of the last tree. The root starts with the full
    // weight, and a node that no parent reaches stays at 0.
    Fill(weight, tree.m_NodeCount, 0.0f);
    weight[0] = 1.0f;
    int32_t leafCount = 0;
    uint32_t written = 0;
    float weightSum = 0.0f;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = ElementOf(tree.m_NodeArray, tree.m_NodeCount, i);
        if (node == nullptr)
            continue;
        if (node->m_ClipID != kNoIndex)
        {
            if (weight[i] > 0.0f && written < list.m_Capacity)
            {
                BlendTreeLeafInfo& leaf = list.m_Leaves[written];
                leaf.m_Weight = weight[i];
                leaf.m_ClipID = int32_t(node->m_ClipID);
                // A node duration of 0 can't be inverted and counts as 1.
                leaf.m_ReciprocalDuration = node->m_Duration != 0.0f ? 1.0f / node->m_Duration : 1.0f;
                leaf.m_Mirror = node->m_Mirror;
                leaf.m_CycleOffset = node->m_CycleOffset;
                leaf.m_LeafIndex = leafCount;
                // A clip of length 2 with a node duration of 1.5 and a weight of 0.5 adds 1.5. The
                // absolute value keeps a negative node duration from shortening the total.
                list.m_Duration += std::fabs(ClipLengthOf(clipSet, node->m_ClipID) * node->m_Duration) * weight[i];
                ++written;
                weightSum += weight[i];
            }
            // Counts leaves that were not written too, so a leaf keeps its index whatever the
            // parameters are: with weights 0.5, 0, 0.5 the two entries carry the indices 0 and 2.
            ++leafCount;
            continue;
        }
        // Children are other nodes of the tree, so more of them than nodes
        // is a malformed tree whose child weights would not fit the scratch.
        const uint32_t children = node->m_ChildCount;
        if (children == 0 || children > tree.m_NodeCount)
            continue;
        if (node->m_BlendType == kBlendDirect)
            DirectChildWeights(*node, source, childWeights);
        else
        {
            const float x = ParameterValue(source, node->m_BlendEventID);
            const float y = node->m_BlendType == kBlendSimple1D ? 0.0f : ParameterValue(source, node->m_BlendEventYID);
            ComputeBlendNodeChildWeights(*node, workspace, childWeights, x, y);
        }
        const uint32_t* childIndices = node->m_ChildIndices.Get();
        // The weight is assigned, not added, so a node is expected to have one parent. The share
        // of a child index outside the tree is dropped.
        for (uint32_t j = 0; j < children; ++j)
            if (childIndices[j] < tree.m_NodeCount)
                weight[childIndices[j]] = childWeights[j] * weight[i];
    }
    // Makes the duration an average when the weights fall short of 1: a sum of 1 at a total weight
    // of 0.5 becomes 2. Weights above 1, possible with a direct node that is not normalized, leave
    // the sum as it is.
    if (weightSum == 0.0f)
        list.m_Duration = 1.0f;
    else if (weightSum < 1.0f)
        list.m_Duration /= weightSum;
}
}
