#pragma once
// Skeletons and skeleton poses. A skeleton is a blob record of a node
// hierarchy: per node its parent index (-1 for the root; a parent always
// comes before its children) and axes index (-1 without an axes record),
// the node ids (the hash of each node's path) and the limb axes records.
// A skeleton pose is one transform per node, local (relative to the
// parent) or global (relative to the skeleton root), as xform values or as
// affine matrices. Poses are created and destroyed through the animator
// runtime allocator (record alignment 8, elements 16).
//
// Composition of parent P and child C throughout: t = P.t + rotate(P.q,
// P.s ⊙ C.t), q = P.q × C.q (not renormalized), s = P.s ⊙ C.s.
#include <cstdint>
#include "Runtime/Animation/Motus/Math/Xform.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
// The limb axes record, with the human body math.
struct Axes;

struct SkeletonNode
{
    int32_t m_ParentIndex = -1;
    int32_t m_AxesIndex = -1;
};

struct Skeleton
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<SkeletonNode> m_Nodes;
    OffsetPtr<uint32_t> m_NodeIDs;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_Axes;
};

// An affine matrix as four columns: the x, y and z axes and the translation.
struct AffineMatrix
{
    float4 m_Columns[4] = { { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } };
};

template<class Element>
struct SkeletonPoseOf
{
    uint32_t m_Count = 0;
    OffsetPtr<Element> m_X;
};
typedef SkeletonPoseOf<xform> SkeletonPose;
typedef SkeletonPoseOf<AffineMatrix> SkeletonMatrixPose;

// Whether node indexes the pose.
template<class Element>
inline bool PoseHasNode(const SkeletonPoseOf<Element>& pose, int32_t node)
{
    return node >= 0 && uint32_t(node) < pose.m_Count;
}

// A pose of the skeleton's node count, every element identity; null when
// the allocator fails.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator);
// Elements, then the record; null is ignored.
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator);

// The common prefix of the two counts.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// For the common prefix: the rotation matrix of q with column k scaled by
// s lane k, translation t.
void SkeletonPoseToMatrices(const SkeletonPose& pose, SkeletonMatrixPose& matrices);
// destination[index[i]] := source[i] for i below count (and the source's
// count); an index of -1 or past the destination is skipped.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index);

// The whole pose, nodes in order: global[0] = local[0], then each node
// composed onto its parent's global.
void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The same with matrix products.
void SkeletonMatrixPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global);
// The globals of the chain from stop node b down to node a; the global of
// b's parent is used as it is. A node without parent takes its local.
void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b);
// The locals of the chain from node a up to stop node b (or the root): each
// node relative to its parent's global, dividing by the parent's scale with
// lanes below 1e-9 in magnitude counted as 1.
void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t a, int32_t b);
// Rotations only, each renormalized; translations and scales untouched.
void SkeletonRotationLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b);
void SkeletonRotationGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t a, int32_t b);

// The first node with the id, or -1.
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id);
// map[i] := the node of b with the id of a's node i, or -1.
void BuildSkeletonNodeMap(int32_t* map, const Skeleton& a, const Skeleton& b);
// inverse[j] := -1 for every node of b, then inverse[map[i]] := i for each
// node i of a that map pairs (a later i wins).
void InvertSkeletonNodeMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b);
// The node's global rotation up the parent chain, each ancestor with a
// negative scale lane mirroring the rotation below it: with signs (sx, sy,
// sz) of the ancestor's local scale, c := q[p] × (c.x sy sz, c.y sx sz,
// c.z sx sy, c.w).
float4 GetGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
}
