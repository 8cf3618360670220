// Building a skinned renderer's hierarchy cache and computing its matrices
// and bounds from the hierarchy's local values.
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include <new>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
// Marks a hierarchy index that has no compact node yet. Zero cannot serve, because compact node 0
// is a real node.
const uint32_t kNoCompactNode = 0xFFFFFFFFu;

// Rounds up to a multiple of alignment, which must be a power of two: offset 13 with alignment 8
// gives 20 & ~7 = 16, and 16 stays 16.
size_t AlignCacheOffset(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

// The record and its five tables in one block.
SkinnedHierarchyCache* AllocateCache(uint32_t nodeCount, uint32_t boneCount, uint32_t boxCount)
{
    const size_t nodesOffset = AlignCacheOffset(sizeof(SkinnedHierarchyCache), alignof(uint32_t));
    // The four index tables share one element type and need no padding between them; only the
    // boxes are aligned again. With 3 nodes and 2 bones, parents start 12 bytes after nodes, the
    // bone table 24 and the box table 32.
    const size_t parentsOffset = nodesOffset + sizeof(uint32_t) * nodeCount;
    const size_t boneOffset = parentsOffset + sizeof(uint32_t) * nodeCount;
    const size_t boxNodeOffset = boneOffset + sizeof(uint32_t) * boneCount;
    const size_t boxesOffset = AlignCacheOffset(boxNodeOffset + sizeof(uint32_t) * boxCount, alignof(AABB));
    const size_t bytes = boxesOffset + sizeof(AABB) * boxCount;
    // The record itself contains an AABB and 32-bit fields, so its alignment also suits the
    // tables. The allocation may fail, and callers must handle null.
    uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(bytes, alignof(SkinnedHierarchyCache), kMemDefault, kAllocateOptionMayFail));
    if (block == nullptr)
        return nullptr;
    // Only the record is constructed; the builders must fill every table entry.
    SkinnedHierarchyCache* cache = new (block) SkinnedHierarchyCache();
    cache->nodeCount = nodeCount;
    cache->boneCount = boneCount;
    cache->boxCount = boxCount;
    cache->nodes = reinterpret_cast<uint32_t*>(block + nodesOffset);
    cache->parents = reinterpret_cast<uint32_t*>(block + parentsOffset);
    cache->boneNodes = reinterpret_cast<uint32_t*>(block + boneOffset);
    cache->boxNodes = reinterpret_cast<uint32_t*>(block + boxNodeOffset);
    cache->boxes = reinterpret_cast<AABB*>(block + boxesOffset);
    return cache;
}

// The mesh's non-empty bone boxes for count bones, as bone numbers; false
// when the influences or boxes do not match count.
bool CollectBoneBoxes(Mesh& mesh, uint32_t count, dynamic_array<uint32_t>& boxBones)
{
    if (!mesh.ValidateBoneIndices(int32_t(count)) || mesh.GetCachedBonesBounds().size() != count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = mesh.GetCachedBonesBounds();
    // A box whose x range equals that of a default MinMaxAABB counts as empty and is left out.
    // With four bones of which bone 2 has no box, the result is 0, 1, 3.
    for (uint32_t b = 0; b < count; ++b)
        if (boxes[b].m_Min.x != MinMaxAABB().m_Min.x || boxes[b].m_Max.x != MinMaxAABB().m_Max.x)
            boxBones.push_back(b);
    return true;
}

// Last step of both builders. It stores a plain hierarchy pointer and indices into it, so the
// cache holds good only while that hierarchy and those positions stay as they are.
void FillCommonFields(SkinnedHierarchyCache& cache, SkinnedMeshRenderer& renderer, Transform& own, Transform& root, Transform& anchor, bool skinned)
{
    cache.skinned = skinned ? 1 : 0;
    cache.multiBone = renderer.GetBonesPerVertex() != 1 ? 1 : 0;
    cache.boneBounds = renderer.GetUpdateWhenOffscreen() && skinned ? 1 : 0;
    cache.hierarchy = own.GetHierarchyInternal();
    cache.rendererNode = uint32_t(own.GetTransformAccess().index);
    cache.rootNode = uint32_t(root.GetTransformAccess().index);
    SetCacheLocalAABB(cache, renderer.GetStoredBounds());
    cache.anchorID = anchor.GetGameObject() != nullptr ? anchor.GetGameObject()->GetInstanceID() : 0;
}

// Builds the variant whose bone matrices the animation module computes, so no bone transforms are
// looked up here.
SkinnedHierarchyCache* BuildAnimatorCache(SkinnedMeshRenderer& renderer, Transform& own, Transform& root, Transform*& anchor)
{
    // Each step passes null on, so the one test below covers an unbound animator and one without a
    // game object or transform.
    Object* animator = renderer.GetBoundAnimator();
    GameObject* animatorObject = animator != nullptr ? static_cast<Tarvo::Component*>(animator)->GetGameObject() : nullptr;
    Transform* animatorTransform = animatorObject != nullptr ? animatorObject->FindTransform() : nullptr;
    if (animatorTransform == nullptr || animatorTransform->GetHierarchyInternal() != own.GetHierarchyInternal())
        return nullptr;
    Mesh& mesh = *renderer.GetCachedMesh();
    const uint32_t bones = mesh.GetBindPoseCount();
    const bool skinned = mesh.HasBoneWeights();
    dynamic_array<uint32_t> boxBones(kMemTempAlloc);
    if (renderer.GetUpdateWhenOffscreen() && skinned && !CollectBoneBoxes(mesh, bones, boxBones))
        return nullptr;
    const bool boneBounds = renderer.GetUpdateWhenOffscreen() && skinned;
    // Bone slots are needed only for bounds from bone boxes: 30 bones then take 31 nodes,
    // otherwise node 0 is enough. The bone table stays empty on this path.
    SkinnedHierarchyCache* cache = AllocateCache(boneBounds ? bones + 1 : 1, 0, uint32_t(boxBones.size()));
    if (cache == nullptr)
        return nullptr;
    // Set only after the allocation succeeded; on failure the caller's anchor is left untouched.
    anchor = animatorTransform;
    cache->animatorPath = 1;
    cache->nodes[0] = 0;
    cache->parents[0] = 0;
    // ComputeFromCache does not walk these tables on the animator path; they are filled so that no
    // entry is left undefined.
    for (uint32_t k = 1; k < cache->nodeCount; ++k)
    {
        cache->nodes[k] = 0;
        cache->parents[k] = 0;
    }
    const dynamic_array<MinMaxAABB>& boxes = mesh.GetCachedBonesBounds();
    for (uint32_t k = 0; k < cache->boxCount; ++k)
    {
        // Bone b sits in slot b + 1 because slot 0 is the space above the hierarchy: bone 4 uses
        // node 5.
        cache->boxNodes[k] = boxBones[k] + 1;
        cache->boxes[k] = boxes[boxBones[k]].ToAABB();
    }
    cache->someBoneMapped = 0;
    // The request keeps plain pointers to the animator and the skeleton indices, so both must stay
    // valid for as long as the cache is used.
    cache->boneRequest = BoneMatrixJobData{ animator, renderer.GetSkeletonIndices().data(), renderer.GetRootSkeletonIndex(), int32_t(bones), nullptr, 1, 0, nullptr };
    FillCommonFields(*cache, renderer, own, root, *anchor, skinned);
    return cache;
}

Matrix4x4f LocalMatrix(const LocalTRS& local)
{
    Matrix4x4f matrix;
    matrix.SetTRS(local.position, local.rotation, local.scale);
    return matrix;
}
}

// Collects the bones' hierarchy indices while widening the anchor, numbers the compact nodes, and
// allocates only once all sizes are known. Every refusal comes before the tables are filled, so no
// half-built cache has to be freed. The caller releases the result with FreeSkinnedHierarchyCache.
SkinnedHierarchyCache* BuildSkinnedHierarchyCache(SkinnedMeshRenderer& renderer, Transform*& anchor)
{
    // The stored bounds are copied into the cache, so a dirty box would be carried along with it.
    if (renderer.IsStoredBoundsDirty() || renderer.GetGameObject() == nullptr)
        return nullptr;
    Transform* own = renderer.GetGameObject()->FindTransform();
    Transform* root = renderer.GetRootTransform();
    TransformHierarchy* hierarchy = own != nullptr ? own->GetHierarchyInternal() : nullptr;
    if (hierarchy == nullptr || root == nullptr)
        return nullptr;
    if (renderer.UsesAnimatorPath())
        return BuildAnimatorCache(renderer, *own, *root, anchor);
    if (root->GetHierarchyInternal() != hierarchy)
        return nullptr;
    const dynamic_array<PPtr<Transform> >& boneRefs = renderer.GetBones();
    dynamic_array<int32_t> boneIndices(kMemTempAlloc);
    boneIndices.resize_uninitialized(boneRefs.size());
    anchor = root;
    for (size_t i = 0; i < boneRefs.size(); ++i)
    {
        Transform* bone = boneRefs[i];
        if (bone == nullptr)
        {
            // A missing bone does not prevent a cache: -1 ends the chain walk below at once and
            // later maps to node 0.
            boneIndices[i] = -1;
            continue;
        }
        if (bone->GetHierarchyInternal() != hierarchy)
            return nullptr;
        boneIndices[i] = bone->GetTransformAccess().index;
        // The anchor starts at the root and only climbs. An ancestor still holds every bone
        // already checked, so one pass over the bones finds the lowest common one; running out of
        // parents leaves null.
        while (anchor != nullptr && !bone->IsChildOrSameTransform(*anchor))
            anchor = anchor->GetParent();
    }
    if (anchor == nullptr)
        return nullptr;

    // Compact nodes: each bone's chain up to a node already taken or the
    // top, appended top-down.
    dynamic_array<uint32_t> compactOf(kMemTempAlloc);
    // Sized by capacity, so that any hierarchy index can be used as a subscript directly.
    compactOf.resize_initialized(hierarchy->m_Capacity, kNoCompactNode);
    dynamic_array<uint32_t> order(kMemTempAlloc);
    dynamic_array<uint32_t> chain(kMemTempAlloc);
    // Example: node 0 is the top, 1 its child, and 2 and 3 are children of 1. Bone 2 gives the
    // chain 2, 1, 0, appended as 0, 1, 2 with compact numbers 1, 2, 3. Bone 3 then adds only
    // itself as 4, with compact parent 2.
    for (int32_t node : boneIndices)
    {
        chain.clear();
        for (int32_t walk = node; walk >= 0 && compactOf[size_t(walk)] == kNoCompactNode; walk = hierarchy->m_ParentIndex[walk])
            chain.push_back(uint32_t(walk));
        // Walking the chain backwards puts parents before children, which ComputeCacheNodeMatrices
        // depends on.
        for (size_t k = chain.size(); k-- > 0;)
        {
            compactOf[chain[k]] = uint32_t(order.size() + 1);
            order.push_back(chain[k]);
        }
    }

    Mesh* mesh = renderer.GetCachedMesh();
    const bool skinned = mesh == nullptr || mesh->HasBoneWeights();
    const uint32_t boneCount = uint32_t(boneRefs.size());
    dynamic_array<uint32_t> boxBones(kMemTempAlloc);
    if (renderer.GetUpdateWhenOffscreen())
    {
        if (mesh == nullptr)
            return nullptr;
        if (mesh->HasBoneWeights() && !CollectBoneBoxes(*mesh, boneCount, boxBones))
            return nullptr;
    }

    SkinnedHierarchyCache* cache = AllocateCache(uint32_t(order.size() + 1), boneCount, uint32_t(boxBones.size()));
    if (cache == nullptr)
        return nullptr;
    cache->nodes[0] = 0;
    cache->parents[0] = 0;
    for (size_t k = 0; k < order.size(); ++k)
    {
        // A chain ends only at the top or at a node already taken, so a parent found here has a
        // compact number.
        const int32_t parent = hierarchy->m_ParentIndex[order[k]];
        cache->nodes[k + 1] = order[k];
        cache->parents[k + 1] = parent >= 0 ? compactOf[size_t(parent)] : 0;
    }
    cache->someBoneMapped = 0;
    for (uint32_t b = 0; b < boneCount; ++b)
    {
        cache->boneNodes[b] = boneIndices[b] >= 0 ? compactOf[size_t(boneIndices[b])] : 0;
        cache->someBoneMapped |= boneIndices[b] >= 0 ? 1 : 0;
    }
    // Boxes are collected only when a mesh exists, so without one this loop does not run and mesh
    // is not dereferenced.
    for (uint32_t k = 0; k < cache->boxCount; ++k)
    {
        // The box of a missing bone lands on node 0 and is therefore left untransformed in the
        // bounds.
        cache->boxNodes[k] = cache->boneNodes[boxBones[k]];
        cache->boxes[k] = mesh->GetCachedBonesBounds()[boxBones[k]].ToAABB();
    }
    cache->animatorPath = 0;
    FillCommonFields(*cache, renderer, *own, *root, *anchor, skinned);
    return cache;
}

void FreeSkinnedHierarchyCache(SkinnedHierarchyCache* cache)
{
    if (cache == nullptr)
        return;
    // The record was made by placement new, so its destructor is called by hand; the single free
    // then releases the tables too.
    cache->~SkinnedHierarchyCache();
    FreeWithLabel(cache, kMemDefault);
}

void SetCacheLocalAABB(SkinnedHierarchyCache& cache, const AABB& localAABB)
{
    cache.localAABB = localAABB;
    TransformAABB(localAABB, Matrix4x4f::identity, cache.localAABBUnscaled);
}

void ComputeCacheNodeMatrices(const SkinnedHierarchyCache& cache, const Matrix4x4f& base, Matrix4x4f* out)
{
    out[0] = base;
    // One forward pass is enough, since the parent's matrix is already finished when a child needs
    // it.
    for (uint32_t k = 1; k < cache.nodeCount; ++k)
        MultiplyMatrices4x4(out[cache.parents[k]], LocalMatrix(cache.hierarchy->m_LocalTRS[cache.nodes[k]]), out[k]);
}

// Takes the root's world position and rotation, chooses between a rigid and a fully scaled world
// matrix, then derives the bounds either from the bone boxes or from the stored box.
void ComputeFromCache(const SkinnedHierarchyCache& cache, RendererTransformInfo& info)
{
    const TransformHierarchy& hierarchy = *cache.hierarchy;
    const int32_t root = int32_t(cache.rootNode);
    const int32_t type = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, root));
    Vector3f position;
    Quaternionf rotation;
    TransformMath::GetWorldPositionAndRotation(hierarchy, root, position, rotation);
    Matrix4x4f rigid;
    rigid.SetTranslationRotation(position, rotation);
    Matrix4x4f full;
    if (hierarchy.m_ParentIndex[root] == -1)
    {
        // A top-level root (the common case): its world values are its
        // local ones, so the full matrix is the rigid one with the scale
        // applied, as SetTRS builds it, without a second rotation matrix.
        full = rigid;
        const Vector3f& scale = hierarchy.m_LocalTRS[root].scale;
        // Each column is one local axis, so a scale of (2, 1, 1) doubles column 0 only. Column 3,
        // the translation, is not scaled.
        for (int row = 0; row < 3; ++row)
        {
            full.Get(row, 0) *= scale.x;
            full.Get(row, 1) *= scale.y;
            full.Get(row, 2) *= scale.z;
        }
    }
    else
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, root, full);
    // A skinned renderer keeps the rigid matrix even when scaled; its scale goes into the local
    // bounds further down instead.
    if (cache.skinned == 0 && type != 0)
    {
        info.worldMatrix = full;
        info.transformType = type;
    }
    else
    {
        info.worldMatrix = rigid;
        info.transformType = type & 4;
    }
    // Added after the branches, because both of them assign the type and would overwrite the bit.
    if (cache.multiBone != 0)
        info.transformType |= 2;
    // Without any non-empty box there is nothing to enclose, so the stored box is used instead.
    if (cache.boneBounds != 0 && cache.boxCount != 0)
    {
        dynamic_array<Matrix4x4f, 16> nodes(kMemTempAlloc);
        nodes.resize_uninitialized(cache.nodeCount);
        if (cache.animatorPath != 0)
        {
            // The module's output starts one matrix further on, so node 0 must be set here.
            nodes[0] = Matrix4x4f::identity;
            // Copied because the cache is const and the output points at this call's own scratch
            // array.
            BoneMatrixJobData request = cache.boneRequest;
            request.output = nodes.data() + 1;
            if (IAnimation* animation = GetIAnimation())
                animation->ComputeBoneMatrices(request);
        }
        else
            ComputeCacheNodeMatrices(cache, Matrix4x4f::identity, nodes.data());
        MinMaxAABB world;
        for (uint32_t k = 0; k < cache.boxCount; ++k)
        {
            AABB box;
            TransformAABB(cache.boxes[k], nodes[cache.boxNodes[k]], box);
            world.Encapsulate(box.GetMin());
            world.Encapsulate(box.GetMax());
        }
        info.worldBounds = world.ToAABB();
        // The local box is derived back from the world box in the rigid frame, matching the rigid
        // world matrix that skinned renderers use.
        InverseTransformAABB(info.worldBounds, position, rotation, info.localBounds);
        return;
    }
    // Here the world matrix either has no scale to leave out or already contains it, so the plain
    // box fits.
    if (type == 0 || cache.skinned == 0)
        info.localBounds = cache.localAABBUnscaled;
    else
    {
        // The scale left over in the rigid frame.
        Matrix4x4f inverseRigid, scaleInRigid;
        inverseRigid.SetTRInverse(position, rotation);
        MultiplyMatrices4x4(inverseRigid, full, scaleInRigid);
        // With a uniform scale of 2, a box of extent 1 becomes one of extent 2, making up for the
        // scale that the rigid matrix lacks.
        TransformAABB(cache.localAABB, scaleInRigid, info.localBounds);
    }
    // Starts from the stored box and not from info.localBounds, which may already include the
    // scale and would then have it applied twice.
    TransformAABB(cache.localAABB, full, info.worldBounds);
}
