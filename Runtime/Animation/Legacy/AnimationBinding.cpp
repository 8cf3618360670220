// The component's curve binding and blending: keys for every curve of the
// states' clips, bound below the game object's transform, and the blend of
// the states' samples into transform channels, the active flag and the
// renderers' material properties.
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include "Runtime/Animation/Binding/LegacyBindingKey.h"
#include "Runtime/Animation/Binding/LegacyFieldBinding.h"
#include "Runtime/Animation/Binding/LegacyMaterialBinding.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationStateBlending.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// Maps each distinct property to a dense index, and that index ties the file together: slot i of
// m_BoundCurves and slot i of every state's curve table mean the same property. The key holds bare
// character pointers into the clip's strings, so a map must not outlive the clips or a change of
// their curves.
typedef std::unordered_map<LegacyBindingKey, int32_t, LegacyBindingKeyHash> LegacyKeyMap;
// Receives a key and a tagged raw pointer to the curve inside the clip's own list. The pointer
// holds only while that list stays in place, so a table filled from it is tied to the clip's
// current curves.
typedef std::function<void(const LegacyBindingKey&, StateCurve)> ClipCurveVisitor;

constexpr float kDegreesToRadians = 0.017453292f;

// A curve is sampled only with keys whose first and last times are finite.
template<class Curve>
bool IsPlayable(const Curve& curve)
{
    // The count is tested first because an empty curve has no key 0 to read. Only the two end keys
    // are checked for infinite or NaN times, not the ones between.
    const int count = curve.GetKeyCount();
    return count > 0 && std::isfinite(curve.GetKey(0).time) && std::isfinite(curve.GetKey(count - 1).time);
}

// The list is taken by non-const reference because the binding hash is cached in each curve on the
// way, and because the visitor gets the address of the element itself. The attribute must be a
// string that outlives the key, which the literals passed by VisitClipCurves do.
template<class Curves>
void VisitTransformCurves(Curves& curves, const char* attribute, StateCurve::Source source, bool playableOnly, const ClipCurveVisitor& visit)
{
    for (auto& curve : curves)
    {
        if (playableOnly && !IsPlayable(curve.curve))
            continue;
        const LegacyBindingKey key{ curve.path.c_str(), &TypeRecords::Transform, attribute, nullptr,
            CachedLegacyBindingHash(curve.bindingHash, curve.path.c_str(), attribute) };
        visit(key, StateCurve{ source, &curve });
    }
}

// The clip's curves as keys, rotation, Euler, position, scale, then float
// curves, each in clip order.
void VisitClipCurves(AnimationClip& clip, bool playableOnly, const ClipCurveVisitor& visit)
{
    // The order decides which curve wins. Rotation and Euler are different attributes and so get
    // separate bound curves for one transform. Within a clip the rotation takes the lower index,
    // the blend writes in index order, and the Euler value written later in the same pass replaces
    // it.
    VisitTransformCurves(clip.m_RotationCurves, "m_LocalRotation", StateCurve::kQuaternion, playableOnly, visit);
    VisitTransformCurves(clip.m_EulerCurves, "m_LocalEuler", StateCurve::kVector3, playableOnly, visit);
    VisitTransformCurves(clip.m_PositionCurves, "m_LocalPosition", StateCurve::kVector3, playableOnly, visit);
    VisitTransformCurves(clip.m_ScaleCurves, "m_LocalScale", StateCurve::kVector3, playableOnly, visit);
    for (FloatCurve& curve : clip.m_FloatCurves)
    {
        if (playableOnly && !IsPlayable(curve.curve))
            continue;
        // Unlike the transform lists, a float curve brings its own class, attribute and script.
        // The cached hash is given the path and the attribute only, while class and script travel
        // beside it in the key.
        const Object* script = curve.script;
        const LegacyBindingKey key{ curve.path.c_str(), curve.classID, curve.attribute.c_str(), script,
            CachedLegacyBindingHash(curve.bindingHash, curve.path.c_str(), curve.attribute.c_str()) };
        visit(key, StateCurve{ StateCurve::kFloat, &curve });
    }
}

// The transform a path names below root: names separated by "/", ".."
// for the parent; null when a step names nothing.
Transform* FindRelativeTransform(Transform& root, const char* path)
{
    // Each round consumes one name and the "/" after it. With "Arm/../Leg" the node goes root,
    // Arm, root, Leg. An empty path returns the root, a trailing "/" changes nothing, and ".." at
    // the top of the hierarchy yields null and ends the loop.
    Transform* node = &root;
    while (*path != '\0' && node != nullptr)
    {
        const char* end = std::strchr(path, '/');
        const size_t length = end != nullptr ? size_t(end - path) : std::strlen(path);
        if (length == 2 && std::strncmp(path, "..", 2) == 0)
            node = node->GetParent();
        else
        {
            Transform* found = nullptr;
            // The first child in sibling order wins when several share a name.
            for (int32_t i = 0; i < node->GetChildrenCount() && found == nullptr; ++i)
            {
                Transform* child = node->GetChild(i);
                const char* name = child->GetGameObject() != nullptr ? child->GetGameObject()->GetName() : "";
                // The segment is not null-terminated, so the lengths are compared as well. Without
                // that, the segment "Arm" would match a child named "Armor".
                if (std::strlen(name) == length && std::strncmp(name, path, length) == 0)
                    found = child;
            }
            node = found;
        }
        path += length;
        if (*path == '/')
            ++path;
    }
    return node;
}

// Matches the whole attribute only: "m_LocalScale" is a channel, whereas "m_LocalScale.y" gives
// kBindNone and is left for BindField to find as a single float.
int32_t TransformKind(const char* attribute)
{
    if (std::strcmp(attribute, "m_LocalPosition") == 0)
        return LegacyBoundCurve::kBindTransformPosition;
    if (std::strcmp(attribute, "m_LocalScale") == 0)
        return LegacyBoundCurve::kBindTransformScale;
    if (std::strcmp(attribute, "m_LocalRotation") == 0)
        return LegacyBoundCurve::kBindTransformRotation;
    if (std::strcmp(attribute, "m_LocalEuler") == 0)
        return LegacyBoundCurve::kBindTransformEuler;
    return LegacyBoundCurve::kBindNone;
}

// Bits of m_ChannelMask: position 1, rotation from either source 2, scale 8. A clip that moves and
// scales gives 1 | 8 = 9. Single-component attributes such as "m_LocalScale.y" give 0.
int32_t ChannelBits(const char* attribute)
{
    if (std::strcmp(attribute, "m_LocalRotation") == 0 || std::strcmp(attribute, "m_LocalEuler") == 0)
        return 2;
    if (std::strcmp(attribute, "m_LocalPosition") == 0)
        return 1;
    if (std::strcmp(attribute, "m_LocalScale") == 0)
        return 8;
    return 0;
}

// Depth first, stopping at the first marked node of each branch. The result holds only the topmost
// animated transforms: if the root and a child are both marked, only the root is listed.
void CollectAnimated(Transform& node, const std::unordered_set<const Transform*>& marked, std::vector<Transform*>& out)
{
    if (marked.count(&node) != 0)
    {
        out.push_back(&node);
        return;
    }
    for (int32_t i = 0; i < node.GetChildrenCount(); ++i)
        CollectAnimated(*node.GetChild(i), marked, out);
}

// Any other field of the transform or its game object, found through the
// class's type tree.
void BindField(Object* target, const char* attribute, LegacyBoundCurve& bound)
{
    // On failure bound is left untouched, so its kind stays kBindNone and RebuildBoundCurves skips
    // it. The target is null when a node has no game object.
    LegacyFieldBinding field;
    if (target == nullptr || !BindLegacyField(*target, attribute, field))
        return;
    bound.kind = field.kind;
    bound.targetPointer = field.target;
    bound.targetObject = target;
}

// A range test that relies on the four transform kinds being numbered 1 to 4 without a gap. A new
// kind numbered between them would be treated as a transform channel too.
bool IsTransformKind(int32_t kind)
{
    return kind >= LegacyBoundCurve::kBindTransformPosition && kind <= LegacyBoundCurve::kBindTransformEuler;
}

// The state's sample for a bound curve of the kind; false when the state's
// curve is of another list than the kind reads.
bool SampleVector(const AnimationState& state, size_t index, Vector3f& value)
{
    // The source tag is the only record of what the curve pointer points to, so it must be checked
    // before the cast. A state without a curve for this index has kNone and ends here as well.
    const StateCurve curve = state.GetCurve(index);
    if (curve.source != StateCurve::kVector3)
        return false;
    value = static_cast<Vector3Curve*>(curve.curve)->curve.EvaluateClamp(state.GetWrappedTime());
    return true;
}

// The curve stores degrees, the conversion wants radians. 90 degrees about z becomes (0, 0,
// 0.7071, 0.7071).
Quaternionf EulerDegreesToQuaternion(const Vector3f& degrees)
{
    return EulerToQuaternion(degrees * kDegreesToRadians, kRotationOrderZXY);
}

// Succeeds only when the bound kind and the curve's list agree. Euler curves are interpolated as
// angles and converted afterwards, so keys of 0 and 360 degrees give a full turn, which two equal
// quaternions could not.
bool SampleRotation(const AnimationState& state, size_t index, int32_t kind, Quaternionf& value)
{
    const StateCurve curve = state.GetCurve(index);
    if (kind == LegacyBoundCurve::kBindTransformRotation && curve.source == StateCurve::kQuaternion)
    {
        value = static_cast<QuaternionCurve*>(curve.curve)->curve.EvaluateClamp(state.GetWrappedTime());
        return true;
    }
    Vector3f euler;
    if (kind != LegacyBoundCurve::kBindTransformEuler || !SampleVector(state, index, euler))
        return false;
    value = EulerDegreesToQuaternion(euler);
    return true;
}

bool SampleFloat(const AnimationState& state, size_t index, float& value)
{
    const StateCurve curve = state.GetCurve(index);
    if (curve.source != StateCurve::kFloat)
        return false;
    value = static_cast<FloatCurve*>(curve.curve)->curve.EvaluateClamp(state.GetWrappedTime());
    return true;
}

// A blend that received no sample leaves a sum of length zero. Identity is returned then, because
// dividing by that length would write NaN into the transform.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 0.00001f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}
}

// Works in three steps: collect a key for every curve of every state, bind each key to a target,
// then give each state a table of the same size. The second step needs a transform to resolve the
// paths from; without one there are no keys and the tables have length zero.
void Animation::RebuildBoundCurves()
{
    LegacyKeyMap keys;
    keys.reserve(1024);
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
        {
            // The size is read before the insertion and emplace ignores a key that is already
            // there, so the indices run 0, 1, 2 without gaps. Two clips that both move the root
            // share one index. Unplayable curves get an index too, but no table entry later.
            if (state->GetClip() != nullptr)
                VisitClipCurves(*state->GetClip(), false, [&](const LegacyBindingKey& key, StateCurve) { keys.emplace(key, int32_t(keys.size())); });
        }

        // One slot per key, all starting as kBindNone. A key that fails to bind keeps its empty
        // slot, since removing it would shift the indices the state tables use.
        m_BoundCurves.assign(keys.size(), LegacyBoundCurve());
        m_AnimatedTransforms.clear();
        m_ChannelMask = 0;
        std::unordered_set<const Transform*> marked;
        // The map is walked in hash order, not index order, so the result is stored by
        // entry.second instead of being appended.
        for (const auto& entry : keys)
        {
            const LegacyBindingKey& key = entry.first;
            Transform* node = key.path[0] == '\0' ? root : FindRelativeTransform(*root, key.path);
            if (node == nullptr)
                continue;
            LegacyBoundCurve bound;
            if (key.type == &TypeRecords::GameObject && std::strcmp(key.attribute, "m_IsActive") == 0)
            {
                bound.kind = LegacyBoundCurve::kBindGameObjectActive;
                bound.targetObject = node->GetGameObject();
                bound.targetPointer = bound.targetObject;
            }
            else if (key.type == &TypeRecords::Transform && TransformKind(key.attribute) != LegacyBoundCurve::kBindNone)
            {
                bound.kind = TransformKind(key.attribute);
                bound.targetObject = node;
            }
            else if (key.type == &TypeRecords::Transform || key.type == &TypeRecords::GameObject)
                BindField(key.type == &TypeRecords::Transform ? static_cast<Object*>(node) : node->GetGameObject(), key.attribute, bound);
            else if (key.type == &TypeRecords::Material)
            {
                // The node's first renderer; the material index rides in the
                // target pointer.
                GameObject* owner = node->GetGameObject();
                LegacyMaterialBinding material;
                bound.targetObject = owner != nullptr ? owner->FindComponentOfType(&TypeRecords::Renderer) : nullptr;
                if (bound.targetObject != nullptr && ParseLegacyMaterialAttribute(key.attribute, material))
                {
                    bound.kind = material.packed;
                    bound.targetPointer = reinterpret_cast<void*>(intptr_t(material.materialIndex));
                }
            }
            // Both parts are needed: a material curve with a malformed attribute has a renderer
            // but no kind, and an active-flag curve on a node without a game object has a kind but
            // no target.
            if (bound.kind == LegacyBoundCurve::kBindNone || bound.targetObject == nullptr)
                continue;
            if (key.type == &TypeRecords::Transform)
            {
                m_ChannelMask |= ChannelBits(key.attribute);
                if (m_ChannelMask != 0)
                    marked.insert(node);
            }
            // Kept beside the pointer so that BoundTargetsAlive can look the target up by ID and
            // never has to dereference a pointer to a destroyed object.
            bound.targetInstanceID = bound.targetObject->GetInstanceID();
            m_BoundCurves[size_t(entry.second)] = bound;
        }
        // Runs after the loop because a node's ancestor may be marked later than the node itself.
        CollectAnimated(*root, marked, m_AnimatedTransforms);
    }

    for (AnimationState* state : m_States)
    {
        // Each state gets a fresh table whose entries start without a curve. The size is that of
        // all keys, not of the state's own clip, because the blend asks every state about every
        // index.
        auto table = std::make_shared<StateCurveTable>(keys.size());
        state->SetFlag(AnimationState::kStateOwnsCurves, true);
        if (state->GetClip() != nullptr)
        {
            // This pass takes only playable curves, so a state with an empty curve counts as
            // having none. If a clip holds two playable curves for one property, the later one
            // overwrites the earlier.
            VisitClipCurves(*state->GetClip(), true, [&](const LegacyBindingKey& key, StateCurve curve) {
                const LegacyKeyMap::const_iterator found = keys.find(key);
                if (found != keys.end())
                    (*table)[size_t(found->second)] = curve;
            });
        }
        state->SetCurveTable(table);
    }
    m_DirtyFlags &= ~kDirtyRebind;
    // Forces the masks to be computed again. With the old count, an unchanged set of states would
    // make UpdateActiveStateCache return early, and the new bound curves would keep a stateMask of
    // 0 and be skipped by BlendCached.
    m_ActiveStateCount = 0;
}

// Must return true before BlendCached may run. The masks are recomputed only when the set or order
// of contributing states changed, which saves asking every state about every curve on each update.
bool Animation::UpdateActiveStateCache()
{
    size_t count = 0;
    bool changed = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState* state = m_States[i];
        if (!AnimationStateContributes(*state))
            continue;
        // The slot has to be compared before the next line overwrites it.
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
        // The cache is full and the list goes on, so the loop gives up without looking at the
        // remaining states. A 32nd contributor that is the last state of the list still fits.
        if (count == kActiveStateCacheSize && i + 1 < m_States.size())
            return false;
    }
    // The count catches a state dropped from the end: going from A, B to A changes no visited
    // slot, but 1 differs from 2.
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t index = 0; index < m_BoundCurves.size(); ++index)
    {
        uint32_t mask = 0;
        for (size_t k = 0; k < count; ++k)
        {
            // Bit k stands for m_ActiveStates[k]. The highest slot is 31, so the mask just fits 32
            // bits, and a larger cache would need a wider mask.
            if (m_ActiveStates[k]->GetCurve(index).source != StateCurve::kNone)
                mask |= 1u << k;
        }
        m_BoundCurves[index].stateMask = mask;
    }
    return true;
}

void Animation::BlendCached()
{
    bool used[kActiveStateCacheSize];
    float weights[kActiveStateCacheSize];
    bool computed = false;
    uint32_t previousMask = 0;
    for (size_t index = 0; index < m_BoundCurves.size(); ++index)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[index];
        if (bound.kind == LegacyBoundCurve::kBindNone || bound.stateMask == 0)
            continue;
        // Weights depend on which states drive the curve, not on the curve itself, so neighbours
        // with equal masks share them. Masks 3, 3, 1 cost two calculations instead of three.
        if (!computed || bound.stateMask != previousMask)
        {
            for (size_t k = 0; k < m_ActiveStateCount; ++k)
                used[k] = (bound.stateMask & (1u << k)) != 0;
            CalculateWeights(m_ActiveStates, used, m_ActiveStateCount, weights);
            previousMask = bound.stateMask;
            computed = true;
        }
        WriteBlended(bound, index, m_ActiveStates, used, weights, m_ActiveStateCount);
    }
}

bool Animation::BoundTargetsAlive() const
{
    // One lock for the whole table.
    InstanceIDMapLock lock;
    // An unbound slot has no target and is skipped, otherwise it could force a rebind each time. A
    // changed object under the same ID counts as dead too, because the pointers are compared.
    for (const LegacyBoundCurve& bound : m_BoundCurves)
    {
        if (bound.kind != LegacyBoundCurve::kBindNone && FindObjectInMemoryUnlocked(bound.targetInstanceID) != bound.targetObject)
            return false;
    }
    return true;
}

// Needs no state masks and has no limit on the number of states, at the price of testing every
// state and calculating the weights anew for each bound curve.
void Animation::BlendGeneric()
{
    const size_t count = m_States.size();
    ALLOC_TEMP(contributes, bool, count);
    ALLOC_TEMP(used, bool, count);
    ALLOC_TEMP(weights, float, count);
    for (size_t index = 0; index < m_BoundCurves.size(); ++index)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[index];
        if (bound.kind == LegacyBoundCurve::kBindNone)
            continue;
        bool any = false;
        for (size_t s = 0; s < count; ++s)
        {
            contributes[s] = AnimationStateContributes(*m_States[s]) && m_States[s]->GetCurve(index).source != StateCurve::kNone;
            any = any || contributes[s];
        }
        if (!any)
            continue;
        CalculateWeights(m_States.data(), contributes, count, weights);
        // Drops states whose calculated weight is next to nothing, for instance when higher layers
        // have taken the whole share, so their curves are not evaluated.
        for (size_t s = 0; s < count; ++s)
            used[s] = contributes[s] && weights[s] > 0.0001f;
        WriteBlended(bound, index, m_States.data(), used, weights, count);
    }
}

// Expects weights that already add up to 1 over the used states, since vector and float sums are
// not divided afterwards: 2 and 4 at weights 0.5 each give 3. weights[s] is read only where
// used[s] is set.
void Animation::WriteBlended(const LegacyBoundCurve& bound, size_t index, AnimationState* const* states, const bool* used, const float* weights, size_t count)
{
    if (bound.kind == LegacyBoundCurve::kBindTransformPosition || bound.kind == LegacyBoundCurve::kBindTransformScale)
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (size_t s = 0; s < count; ++s)
        {
            Vector3f value;
            if (used[s] && SampleVector(*states[s], index, value))
                sum += value * weights[s];
        }
        Transform& transform = *static_cast<Transform*>(bound.targetObject);
        if (bound.kind == LegacyBoundCurve::kBindTransformPosition)
            transform.SetLocalPositionWithoutNotification(sum);
        else
            transform.SetLocalScaleWithoutNotification(sum);
    }
    else if (IsTransformKind(bound.kind))
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (size_t s = 0; s < count; ++s)
        {
            Quaternionf value;
            if (!used[s] || !SampleRotation(*states[s], index, bound.kind, value))
                continue;
            // q and -q are the same rotation but cancel in a sum. A sample pointing away from the
            // sum so far is therefore subtracted: (0, h, 0, h) and (0, -h, 0, -h) at 0.5 each give
            // (0, h, 0, h) instead of zero. The first sample meets a zero sum and keeps its sign.
            const float weight = Dot(sum, value) < 0.0f ? -weights[s] : weights[s];
            sum = Quaternionf(sum.x + value.x * weight, sum.y + value.y * weight, sum.z + value.z * weight, sum.w + value.w * weight);
        }
        static_cast<Transform*>(bound.targetObject)->SetLocalRotationWithoutNotification(NormalizedOrIdentity(sum));
    }
    else
    {
        float sum = 0.0f;
        for (size_t s = 0; s < count; ++s)
        {
            float value;
            if (used[s] && SampleFloat(*states[s], index, value))
                sum += value * weights[s];
        }
        SetBoundFloat(bound, sum);
    }
}

// Starts from the values the transform holds now, so it has to run after the ordinary blend has
// written them; run earlier, its result would be overwritten.
void Animation::BlendAdditive()
{
    std::vector<const AnimationState*> additive;
    for (const AnimationState* state : m_States)
    {
        if (state->GetBlendMode() == AnimationState::kBlendAdditive && state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            additive.push_back(state);
    }
    if (additive.empty())
        return;
    for (size_t index = 0; index < m_BoundCurves.size(); ++index)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[index];
        if (!IsTransformKind(bound.kind))
            continue;
        Transform& transform = *static_cast<Transform*>(bound.targetObject);
        const bool vector = bound.kind == LegacyBoundCurve::kBindTransformPosition || bound.kind == LegacyBoundCurve::kBindTransformScale;
        Vector3f vectorValue = bound.kind == LegacyBoundCurve::kBindTransformPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
        Quaternionf rotation = transform.GetLocalRotation();
        bool applied = false;
        for (const AnimationState* state : additive)
        {
            const StateCurve curve = state->GetCurve(index);
            // An additive weight is used directly, without sharing by layer, and is capped: a
            // weight of 2 adds the same as 1.
            const float weight = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
            if (vector)
            {
                Vector3f sample;
                if (!SampleVector(*state, index, sample))
                    continue;
                // Only the change since the first key is added, so a constant curve adds nothing.
                // The cast relies on SampleVector having just confirmed the curve's list.
                const Vector3f first = static_cast<Vector3Curve*>(curve.curve)->curve.GetKey(0).value;
                vectorValue += (sample - first) * weight;
                applied = true;
                continue;
            }
            Quaternionf sample;
            if (!SampleRotation(*state, index, bound.kind, sample))
                continue;
            const Quaternionf reference = bound.kind == LegacyBoundCurve::kBindTransformRotation
                ? static_cast<QuaternionCurve*>(curve.curve)->curve.GetKey(0).value
                : EulerDegreesToQuaternion(static_cast<Vector3Curve*>(curve.curve)->curve.GetKey(0).value);
            // The turn from the first key to the sample, expressed in the first key's own frame.
            // For a unit quaternion the conjugate is the inverse.
            Quaternionf delta = Conjugate(reference) * sample;
            // Picks the sign nearer to identity, so that the weighting below goes the short way
            // round.
            if (delta.w < 0.0f)
                delta = Quaternionf(-delta.x, -delta.y, -delta.z, -delta.w);
            // Blends from identity to delta. For 90 degrees about z at weight 0.5 this is (0, 0,
            // 0.354, 0.854), which normalizes to (0, 0, 0.383, 0.924), a turn of 45 degrees.
            const Quaternionf weighted = NormalizedOrIdentity(Quaternionf(weight * delta.x, weight * delta.y, weight * delta.z, 1.0f + weight * (delta.w - 1.0f)));
            // Applied on the right, in the frame reached so far, so for rotations about different
            // axes the order of the states matters.
            rotation = rotation * weighted;
            applied = true;
        }
        if (!applied)
            continue;
        if (bound.kind == LegacyBoundCurve::kBindTransformPosition)
            transform.SetLocalPositionWithoutNotification(vectorValue);
        else if (bound.kind == LegacyBoundCurve::kBindTransformScale)
            transform.SetLocalScaleWithoutNotification(vectorValue);
        else
            transform.SetLocalRotationWithoutNotification(NormalizedOrIdentity(rotation));
    }
}

void Animation::SetBoundFloat(const LegacyBoundCurve& bound, float value)
{
    if (bound.kind == LegacyBoundCurve::kBindGameObjectActive)
        static_cast<GameObject*>(bound.targetObject)->SetActive(std::fabs(value) > 0.001f);
    if (!IsLegacyMaterialKind(bound.kind))
    {
        SetLegacyFieldValue(LegacyFieldBinding{ bound.targetPointer, bound.kind }, value);
        return;
    }
    Renderer& renderer = *static_cast<Renderer*>(bound.targetObject);
    // For material kinds the target pointer is the material index stored by RebuildBoundCurves and
    // must not be dereferenced. The check below comes before GetMaterialInstance, so an index out
    // of range does not cause a copy of any material.
    const int32_t index = int32_t(reinterpret_cast<intptr_t>(bound.targetPointer));
    if (index >= renderer.GetMaterialCount())
        return;
    // The renderer's own copy: the shared material is copied on the first
    // write and assigned back.
    Material* material = renderer.GetMaterialInstance(index);
    if (material == nullptr)
        return;
    LegacyMaterialBinding binding;
    // The packed value carries the kind, property and component. The material index is not part of
    // it, which is why it travelled separately.
    binding.packed = bound.kind;
    if (binding.GetKind() == LegacyMaterialBinding::kFloat)
        material->SetFloat(binding.GetPropertyID(), value);
    else if (binding.GetKind() == LegacyMaterialBinding::kVectorComponent)
        material->SetColorComponent(binding.GetPropertyID(), binding.GetComponent(), value);
    else
        material->SetTextureScaleOffsetComponent(binding.GetPropertyID(), binding.GetComponent(), value);
}
