#pragma once
// Mesh (class ID 43): the geometry asset. Vertex channels, a 16-bit index
// buffer split into submeshes, local bounds, skin weights, bind poses and
// blend shapes. The bulk data lives in a reference-counted SharedMeshData
// that render work may hold: every change first makes it private
// (copy-on-write). Users (renderers, filters, colliders) get
// "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Mesh/MeshCollisionData.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

struct PositionMinMax;

namespace Tarvo { class Component; }
class Mesh;
class SharedMeshRenderingData;
struct DrawBuffersRange;
struct MeshBuffers;
struct MessageIdentifier;

// Called after the mesh's bounds were recalculated.
class MeshBoundsListener : public IntrusiveListNode
{
public:
    virtual void OnMeshBoundsChanged(Mesh& mesh) = 0;

protected:
    ~MeshBoundsListener() = default;
};

class Mesh : public NamedObject
{
public:
    enum StateFlags : uint8_t
    {
        kVerticesChanged = 1 << 0,
        kIndicesChanged = 1 << 1,
        kMarkedDynamic = 1 << 2,
        kExtraBufferFlag = 1 << 3,
        kVertexColorsSwizzled = 1 << 4
    };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Prebakes the physics meshes the usage flags ask for.
    void AwakeAfterLoadThreaded() override;
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }
    DECLARE_OBJECT_SERIALIZE()

    // Sharing.
    void UnshareMeshData();
    SharedMeshData* AcquireSharedMeshData();
    const SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }

    // The device buffers, refreshed lazily: changes only set state bits 0
    // and 1; the upload runs when the mesh is drawn, prepared for a render
    // node or loaded. Records handed to render nodes keep the buffers they
    // saw: the mesh makes its record private before changing any buffer.
    void UploadMeshData();
    // Channels in formats the device cannot read become floats.
    void FormatVerticesForDevice();
    // The buffers of a draw of the wanted channels (uploading first when the
    // CPU copies are there to upload), with an additional-streams mesh's
    // streams after the mesh's. False without buffers.
    bool GetMeshBuffers(MeshBuffers& buffers, uint32_t wantedChannels, const Mesh* additionalStreams = nullptr, bool append = false);
    // subMesh must be valid; tessellation when a hull or domain program is
    // bound (it takes quads but not strips).
    DrawBuffersRange GetSubMeshDrawRange(uint32_t subMesh, bool tessellation) const;
    void UnshareRenderingData();
    const SharedMeshRenderingData& GetRenderingData() const { return *m_RenderingData; }
    SharedMeshRenderingData* AcquireRenderingData();

    // Users and listeners; a user leaves by removing its node.
    void AddObjectUser(IntrusiveListOwnedNode<Tarvo::Component>& node);
    void AddBoundsListener(MeshBoundsListener& listener);

    // Vertex channels.
    uint32_t GetVertexCount() const { return GetVertexData().GetVertexCount(); }
    // rewrittenChannels, rewrittenValues and observer as VertexData::Resize
    // takes them; *valuesTaken (when given) tells whether the fresh buffer
    // took the values.
    bool ResizeVertices(uint32_t count, uint32_t wantedChannels, uint32_t extraChannels, const ChannelFormat formats[kVertexChannelCount], const uint32_t streams[kVertexStreamCount], uint32_t rewrittenChannels = 0, const void* rewrittenValues = nullptr, bool* valuesTaken = nullptr, FreshFillObserver* observer = nullptr);
    // The two-stream split of skinned and blend-shaped meshes, else the
    // current streams with stream 0 taking whatever the others do not hold.
    void GetStreamLayout(uint32_t streamsOut[kVertexStreamCount]) const;
    void AddChannel(int32_t channel, ChannelFormat format);
    void SetChannelFormat(int32_t channel, ChannelFormat format);
    void RemoveChannel(int32_t channel);
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetUVs(int32_t set, const float* values, int32_t dimension, uint32_t count);
    // A channel read as dimension floats per vertex (empty when absent).
    void GetChannelAsFloats(int32_t channel, int32_t dimension, float* out) const;
    void GetVertices(Vector3f* out) const { GetChannelAsFloats(kVertexChannelVertex, 3, &out->x); }
    void GetColors(ColorRGBAf* out) const { GetChannelAsFloats(kVertexChannelColor, 4, &out->r); }
    void GetColors32(ColorRGBA32* out) const;
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

    // Skin and blend shapes (the data the setters above lay out around).
    void SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }

    // Derived skin data, computed on demand and kept until the geometry
    // changes (Skinning/MeshSkin.cpp). One box per bind pose in bone space
    // (empty when a bone index leaves the bind poses).
    // Per-vertex bone influences exist.
    bool HasBoneWeights() const { return !m_SharedData->m_Skin.empty(); }
    const dynamic_array<Matrix4x4f, 16>& GetBindPoses() const { return m_SharedData->m_BindPose; }
    uint32_t GetBindPoseCount() const { return uint32_t(m_SharedData->m_BindPose.size()); }
    // One name hash per bone, and the root bone's (0 when not stored).
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const dynamic_array<uint32_t>& hashes) { m_BoneNameHashes = hashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    // Whether every bone index is in [0, boneCount); the largest index is
    // scanned once and kept.
    bool ValidateBoneIndices(int32_t boneCount);
    // 4: the skin; 2 and 1: its reductions; null otherwise or without skin.
    const void* GetBoneWeights(int32_t bonesPerVertex);
    // The device buffer of GetBoneWeights for skinning on the device, or null.
    GfxBuffer* GetSkinBuffer(int32_t bonesPerVertex);
    void ReleaseSkinBuffers();
    // Drops the bone boxes, the weight reductions and the skin buffers.
    void ReleaseSkinCaches();

    // Indices and submeshes.
    uint32_t GetSubMeshCount() const { return uint32_t(m_SharedData->m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SharedData->m_SubMeshes[index]; }
    const uint16_t* GetSubMeshIndices16(uint32_t subMesh) const;
    void GetIndices(dynamic_array<uint32_t>& out, uint32_t subMesh) const;
    void GetTriangles(dynamic_array<uint32_t>& out) const;
    void AppendSubMeshTriangles(dynamic_array<uint32_t>& out, uint32_t subMesh) const;
    bool SetIndices(const uint16_t* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds = true);
    bool SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds = true);
    void SetSubMeshCount(uint32_t count, bool calculateBounds = true);
    int32_t GetPrimitiveCount() const;
    void ByteSwapIndices();

    // Bounds, normals and other edits.
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    void RecalculateBounds();
    // vertexBounds: the running bounds of the vertices' positions when the
    // caller has them (see PositionBounds.h), else they are read here.
    void RecalculateBounds(const PositionMinMax* vertexBounds);
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void RecalculateNormals();
    void Clear(bool keepVertexLayout);
    void MarkDynamic();
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    static Mesh* InstantiateForFilter(Mesh* mesh, Tarvo::Component& filter);

    uint8_t GetStateFlags() const { return m_StateFlags; }
    // The upload step clears what it uploaded.
    void ClearStateFlags(uint8_t flags) { m_StateFlags &= uint8_t(~flags); }
    uint32_t GetUniqueID() const { return m_UniqueID; }
    MeshCollisionData& GetCollisionData() { return m_CollisionData; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    int32_t GetOwnerFilter() const { return m_OwnerFilter; }

private:
    // The decoder rebuilds the shared data and the colour-order flag.
    friend class CompressedMesh;

    void Notify(const MessageIdentifier& message);
    void GeometryChanged(uint8_t stateFlags);
    void SetChannelData(int32_t channel, ChannelFormat format, const void* values, uint32_t count);
    bool SetChannelArray(int32_t channel, ChannelFormat format, const void* values, uint32_t count, bool isColor);
    template<class Index>
    bool SetIndicesImpl(const Index* indices, uint32_t count, uint32_t subMesh, int32_t topology, bool calculateBounds);
    uint32_t GetMaxIndex() const;
    void ReleaseGpuData();
    // Uploads changed geometry while the CPU copies are there to upload.
    void UploadPendingChanges();
    void DropCpuCopiesAfterLoad();
    bool HasAbnormalBounds();
    void UploadVertexStreams(const SharedMeshData& data, const GfxBufferDesc& descWords);
    void UploadIndices(const SharedMeshData& data, const dynamic_array<uint16_t>& triangleLists, const GfxBufferDesc& descWords);
    bool BuildTriangleListCopies(dynamic_array<uint16_t>& indices);

    SharedMeshData* m_SharedData;
    SharedMeshRenderingData* m_RenderingData;
    uint8_t m_MeshCompression;
    bool m_IsReadable;
    bool m_KeepVertices;
    bool m_KeepIndices;
    uint8_t m_StateFlags;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash;
    int32_t m_MeshUsageFlags;
    // -1 not scanned yet, -2 a negative index was found.
    int32_t m_LargestBoneIndex;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB;
    // For 4, 2 and 1 influences.
    GfxBuffer* m_SkinBuffers[3];
    uint32_t m_UniqueID;
    int32_t m_OwnerFilter;
    IntrusiveList<IntrusiveListOwnedNode<Tarvo::Component> > m_ObjectUsers;
    IntrusiveList<MeshBoundsListener> m_BoundsListeners;
    MeshCollisionData m_CollisionData;
};

// The class factory (alignment 16), the unique-ID generator and the class
// hooks; called from the graphics library's class registration.
void RegisterMeshClass();
