#pragma once
// TransformHierarchy: the live values of one tree of transforms, held in one
// block of parallel per-node columns. Used nodes follow each other from node
// 0 in depth-first pre-order through m_NextIndex, so a subtree is the run of
// m_SubtreeSize nodes that starts at its node; free slots form a second chain
// from m_FirstFree. The header and every column are one allocation.
#include <cstdint>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class Transform;

// One node's local values: three 16-byte lanes.
struct alignas(16) LocalTRS
{
    Vector3f position;
    float positionW; // always 0
    Quaternionf rotation;
    Vector3f scale;
    float scaleW; // always 0
};
static_assert(sizeof(LocalTRS) == 48, "LocalTRS is three 16-byte lanes");

// Bits describing a scale. A single node only ever has 0, 1, 2 or 6.
enum TransformType : uint32_t
{
    kScaleIdentity = 0,
    kScaleUniform = 1,
    kScaleNonUniform = 2,
    kScaleOddNegative = 4
};

// Change bits, the data of OnTransformChanged; bits 0x01-0x20 also gather
// per node in m_ChangeFlags.
enum TransformChangeBits : uint32_t
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kParentChangedOnly = 0x10,
    kRectPassThrough = 0x20,
    kChangedByAnimation = 0x40,
    kParentingChanged = 0x80,
    kEngineReapplied = 0x100,
    kSiblingOrderChanged = 0x200,
    kChangeFlagsKept = 0x3F
};

// How CopySubtree fills the change bookkeeping of the copied nodes.
enum CopySubtreeMode
{
    // Resize and split: the source's pending state carries over.
    kCopySubtreePlain,
    // Instantiation: every node starts interested in and marked for the given bits.
    kCopySubtreeClone
};

struct TransformHierarchy
{
    uint32_t m_Capacity;
    int32_t m_FirstFree;
    LocalTRS* m_LocalTRS;
    int32_t* m_ParentIndex;
    uint32_t* m_SubtreeSize;
    uint32_t* m_WantsChangeMessage;
    Transform** m_Transforms;
    uint8_t* m_ChangeFlags;
    int32_t m_QueueIndex;
    uint32_t m_PendingSystems;
    uint32_t m_PositionSystems;
    uint32_t m_RotationSystems;
    uint32_t m_ScaleSystems;
    uint32_t* m_ChangedSystems;
    uint32_t* m_InterestedSystems;
    uint32_t* m_HierarchyInterest;
    uint32_t* m_TransformType;
    int32_t* m_NextIndex;
    int32_t* m_PrevIndex;

    bool GetWantsChangeMessage(int32_t node) const { return (m_WantsChangeMessage[node >> 5] >> (node & 31)) & 1u; }
    void SetWantsChangeMessage(int32_t node, bool wants)
    {
        const uint32_t bit = 1u << (node & 31);
        m_WantsChangeMessage[node >> 5] = wants ? (m_WantsChangeMessage[node >> 5] | bit) : (m_WantsChangeMessage[node >> 5] & ~bit);
    }

    // A hierarchy of the capacity with every slot free and chained in index
    // order; null for a capacity of 0 or one too large to lay out.
    static TransformHierarchy* Create(uint32_t capacity);
    // Leaves the change-dispatch queue when queued, then frees the block.
    // Null is ignored.
    static void Destroy(TransformHierarchy* hierarchy);

    // Takes slots 0 ... count - 1 of a fresh hierarchy as the used run.
    static void TakeLeadingSlots(TransformHierarchy& hierarchy, uint32_t count);
    // Copies the subtree of node into slots 0 ... n - 1 of a fresh
    // destination (which must hold it); parent indices are left to
    // RebindTransforms. systemBits: see CopySubtreeMode.
    static void CopySubtree(const TransformHierarchy& source, int32_t node, TransformHierarchy& destination, uint32_t systemBits, CopySubtreeMode mode);
    // Copies the subtree of node (plain mode, no extra bits) into the
    // destination's free slots in free-chain order; the caller made sure
    // there are enough. The copied run stays linked; returns its ends.
    static void CopySubtreeToFreeSlots(const TransformHierarchy& source, int32_t node, TransformHierarchy& destination, int32_t& first, int32_t& last);
    // Points the transforms of the subtree run at first at the hierarchy and
    // sets their parent indices from m_Father (parents come first).
    static void RebindTransforms(TransformHierarchy& hierarchy, int32_t first);
    // For the run of clones starting at first: each clone's hierarchy link,
    // m_Father, and m_Children rebuilt from its source through the map from
    // source node index to clone node index.
    static void BindClonedTransforms(TransformHierarchy& hierarchy, Transform* const* sources, const int32_t* sourceToClone, int32_t first);

    // Links the run [first, last] after node.
    static void LinkAfter(TransformHierarchy& hierarchy, int32_t node, int32_t first, int32_t last);
    // Takes the run [first, last] out of the pre-order chain.
    static void UnlinkRun(TransformHierarchy& hierarchy, int32_t first, int32_t last);
    // Unlinks the run [first, last] and puts it in front of the free chain.
    static void FreeRun(TransformHierarchy& hierarchy, int32_t first, int32_t last);
    // Adds delta to the subtree size of node and of every ancestor.
    static void AddToSubtreeSizes(TransformHierarchy& hierarchy, int32_t node, int32_t delta);

    // Type of a local scale (tolerance 1e-4).
    static uint32_t ComputeLocalTransformType(const Vector3f& scale);
    // The node's type combined with every ancestor's.
    static uint32_t ComputeGlobalTransformType(const TransformHierarchy& hierarchy, int32_t node);

    // ORs (mask AND interest) into each node of the subtree run and into the
    // hierarchy's pending systems.
    static void MarkSubtree(TransformHierarchy& hierarchy, int32_t node, uint32_t systems);
    // Position systems; with rotation also rotation systems; with scale all three.
    static uint32_t SystemsFor(const TransformHierarchy& hierarchy, bool rotation, bool scale);

    // Gathers the change bits over the subtree, clears them and sends
    // OnTransformChanged to the nodes whose GameObject handles it.
    static void SendTransformChanged(TransformHierarchy& hierarchy, int32_t node, uint32_t bits);
};

// World-space reads and conversions of one node. All walk m_ParentIndex
// inside the block; none changes state.
namespace TransformMath
{
Vector3f GetWorldPosition(const TransformHierarchy& h, int32_t node);
Quaternionf GetWorldRotation(const TransformHierarchy& h, int32_t node);
void GetWorldPositionAndRotation(const TransformHierarchy& h, int32_t node, Vector3f& position, Quaternionf& rotation);
Matrix3x3f GetWorldScale(const TransformHierarchy& h, int32_t node);
void CalculateLocalToWorldMatrix(const TransformHierarchy& h, int32_t node, Matrix4x4f& out);
void CalculateWorldToLocalMatrix(const TransformHierarchy& h, int32_t node, Matrix4x4f& out);
Vector3f TransformPoint(const TransformHierarchy& h, int32_t node, const Vector3f& point);
Vector3f InverseTransformPoint(const TransformHierarchy& h, int32_t node, const Vector3f& point);
Vector3f TransformDirection(const TransformHierarchy& h, int32_t node, const Vector3f& direction);
Vector3f InverseTransformDirection(const TransformHierarchy& h, int32_t node, const Vector3f& direction);
// World rotation into the space of node (the inverse of GetWorldRotation's walk).
Quaternionf InverseTransformRotation(const TransformHierarchy& h, int32_t node, const Quaternionf& rotation);
// Both conversions into the space of the node's parent; node 0 keeps them.
void WorldToLocalPositionAndRotation(const TransformHierarchy& h, int32_t node, Vector3f& position, Quaternionf& rotation);
// Stores world position, rotation and scale matrix as local values and marks
// the subtree; no message, no change flags. Whether anything changed.
bool SetGlobalTRS(TransformHierarchy& h, int32_t node, const Vector3f& position, const Quaternionf& rotation, const Matrix3x3f& scale);

// rotate(q, v) for a unit quaternion.
Vector3f RotateVector(const Quaternionf& q, const Vector3f& v);
// q with x, y, z negated where the sign bits of the other two scale
// components differ (-0 counts as negative).
Quaternionf MirrorRotation(const Vector3f& scale, const Quaternionf& q);
// Divided by its length, or the identity when its squared length is at most 1e-30.
Quaternionf NormalizeRotation(const Quaternionf& q);
// Components below 1e-9 in absolute value become 1, then reciprocals.
Vector3f SafeInverseScale(const Vector3f& scale);
}
