#pragma once
// A skinned renderer's bones and root translated into nodes of the one
// transform hierarchy that holds them, so that bone matrices and bounds come
// straight from the hierarchy's local values, on any thread, without
// touching Transform objects. Compact node 0 stands for the space above the
// hierarchy's top; every ancestor of every bone is a node and parents come
// before their children. One block holds the record and its tables.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"

class Matrix4x4f;
class SkinnedMeshRenderer;
struct RendererTransformInfo;
struct TransformHierarchy;

struct SkinnedHierarchyCache
{
    // Bone matrices come from the animator's skeleton: node k + 1 is bone
    // k's matrix, written by the animation module.
    uint8_t animatorPath;
    // No mesh, or a mesh with per-vertex bone weights.
    uint8_t skinned;
    // The bones-per-vertex setting is not 1.
    uint8_t multiBone;
    // At least one bone was found in the hierarchy.
    uint8_t someBoneMapped;
    // Updating off screen and skinned: bounds come from the bone boxes.
    uint8_t boneBounds;
    // Instance ID of the anchor transform's GameObject.
    int32_t anchorID;
    TransformHierarchy* hierarchy;
    uint32_t rendererNode;
    uint32_t rootNode;
    uint32_t nodeCount;
    uint32_t boneCount;
    uint32_t boxCount;
    // Hierarchy node of each compact node (entry 0 unused).
    uint32_t* nodes;
    // Compact parent of each compact node; 0 for top nodes and node 0.
    uint32_t* parents;
    // Compact node of each bone; 0 for a missing bone.
    uint32_t* boneNodes;
    uint32_t* boxNodes;
    AABB* boxes;
    // A copy of the renderer's m_AABB, and that box through the identity
    // matrix (the local bounds of an unscaled skinned renderer, kept so the
    // per-frame update does not transform it again). Set both through
    // SetCacheLocalAABB.
    AABB localAABB;
    AABB localAABBUnscaled;
    // Animator path: the world-space bounds request (output set per use).
    BoneMatrixJobData boneRequest;
};

// The renderer's cache, or null when its bounds are dirty, its bone boxes
// do not match its bones (when updating off screen), or, taking its bones
// from an animator, it is not bound or the animator lies outside its
// hierarchy; or else its root or a bone lies outside its own hierarchy. The
// anchor transform is returned too: the animator's, or the lowest transform
// above the root that holds every bone.
SkinnedHierarchyCache* BuildSkinnedHierarchyCache(SkinnedMeshRenderer& renderer, class Transform*& anchor);
void FreeSkinnedHierarchyCache(SkinnedHierarchyCache* cache);
void SetCacheLocalAABB(SkinnedHierarchyCache& cache, const AABB& localAABB);

// Every compact node's matrix from node 0's: node[k] = node[parent[k]] x
// TRS of the node's local values. out holds nodeCount matrices.
void ComputeCacheNodeMatrices(const SkinnedHierarchyCache& cache, const Matrix4x4f& base, Matrix4x4f* out);
// The renderer's transform record from the cache; the world bounds are
// returned in info. Reads the hierarchy only.
void ComputeFromCache(const SkinnedHierarchyCache& cache, RendererTransformInfo& info);
