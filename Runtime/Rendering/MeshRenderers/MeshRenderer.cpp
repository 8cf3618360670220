// The mesh renderer's life: its cached meshes, their user lists and
// messages, the bounds taken from them, and its stored form.
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Serves both the changed-mesh and the changed-bounds message; the cached pointers stay as they
// are.
void MeshRendererMeshChanged(Object* receiver, int32_t, const MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->UpdateLocalBounds();
}

// The cached pointers must go as soon as a mesh is deleted, since UpdateLocalBounds would read
// through them.
void MeshRendererMeshDeleted(Object* receiver, int32_t, const MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->ForgetCachedMeshes();
}

// The cached pointer and user-list node follow the reference; true when the
// cached mesh changed.
bool FollowMeshReference(Mesh*& cached, IntrusiveListOwnedNode<Tarvo::Component>& node, int32_t instanceID)
{
    Mesh* resolved = PPtr<Mesh>(instanceID);
    // With the same mesh the node stays in the list it is already in.
    if (resolved == cached)
        return false;
    cached = resolved;
    // A node sits in one user list at a time, so it leaves the old mesh's list before it joins the
    // new one.
    node.RemoveFromList();
    if (resolved != nullptr)
        resolved->AddObjectUser(node);
    return true;
}
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeMesh, label, mode)
    , m_CachedMesh(nullptr)
    , m_CachedAdditionalMesh(nullptr)
    , m_MeshNode(this)
    , m_AdditionalMeshNode(this)
    , m_MeshID(0)
{
}

MeshRenderer::~MeshRenderer()
{
    // The nodes point back to this renderer; left in a list, they would let a mesh reach a
    // destroyed object. CleanupBeforeDestroy may already have removed them.
    m_MeshNode.RemoveFromList();
    m_AdditionalMeshNode.RemoveFromList();
}

const TypeRecord* MeshRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MeshRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::MeshRenderer;
}

void MeshRenderer::CleanupBeforeDestroy()
{
    m_MeshNode.RemoveFromList();
    m_AdditionalMeshNode.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(int32_t meshInstanceID)
{
    m_MeshID = meshInstanceID;
    UpdateCachedMesh();
}

void MeshRenderer::SetAdditionalVertexStreams(int32_t meshInstanceID)
{
    m_AdditionalVertexStreams = PPtr<Mesh>(meshInstanceID);
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* previous = m_CachedMesh;
    // The reference is followed first, whatever previous holds. Going from no mesh to a mesh keeps
    // the batch range, so one read from a file survives the first assignment; replacing or losing
    // a mesh clears it.
    if (FollowMeshReference(m_CachedMesh, m_MeshNode, m_MeshID) && previous != nullptr)
        ClearStaticBatchInfo();
    FollowMeshReference(m_CachedAdditionalMesh, m_AdditionalMeshNode, m_AdditionalVertexStreams.GetInstanceID());
    UpdateLocalBounds();
}

void MeshRenderer::ForgetCachedMeshes()
{
    // Both pointers are dropped whichever mesh was deleted. m_MeshID stays, so a later
    // UpdateCachedMesh can resolve it again.
    m_CachedMesh = nullptr;
    m_CachedAdditionalMesh = nullptr;
    m_MeshNode.RemoveFromList();
    m_AdditionalMeshNode.RemoveFromList();
    UpdateLocalBounds();
}

void MeshRenderer::UpdateLocalBounds()
{
    AABB bounds = AABB::zero;
    if (m_CachedMesh != nullptr)
    {
        // With 5 submeshes, first 3 and a stored count of 4, the count is cut to 2 and submeshes 3
        // and 4 are used. Testing first < subMeshes before subtracting keeps the unsigned
        // difference from wrapping.
        const uint32_t first = m_Data.staticBatchFirstSubMesh;
        const uint32_t subMeshes = m_CachedMesh->GetSubMeshCount();
        // Batch ranges come from files: only the submeshes the mesh has.
        const uint32_t count = first < subMeshes ? (m_Data.staticBatchSubMeshCount < subMeshes - first ? m_Data.staticBatchSubMeshCount : subMeshes - first) : 0;
        // Tests the stored count, not the cut one: 0 stored means that the renderer is not batched
        // and takes the whole mesh. A batch range wholly outside the mesh matches no branch and
        // leaves zero bounds.
        if (m_Data.staticBatchSubMeshCount == 0)
            bounds = m_CachedMesh->GetLocalAABB();
        else if (count == 1)
            bounds = m_CachedMesh->GetSubMesh(first).localAABB;
        else if (count > 1)
        {
            MinMaxAABB box;
            for (uint32_t i = first; i < first + count; ++i)
            {
                const AABB& subMesh = m_CachedMesh->GetSubMesh(i).localAABB;
                box.Encapsulate(subMesh.GetMin());
                box.Encapsulate(subMesh.GetMax());
            }
            bounds = box.ToAABB();
        }
    }
    // The local bounds are written before BoundsChanged, so what it triggers finds the new box.
    m_TransformInfo.localBounds = bounds;
    BoundsChanged();
}

int32_t MeshRenderer::GetStaticBatchMeshInstanceID() const
{
    return m_CachedMesh != nullptr && m_Data.staticBatchSubMeshCount != 0 ? m_CachedMesh->GetInstanceID() : 0;
}

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    // m_MeshID is not stored here; after loading, the filter passes it in again through
    // SetSharedMesh.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", kMetaInternalField);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

void RegisterMeshRendererClass()
{
    SetClassFactory(TypeRecords::MeshRenderer, &ObjectFactoryOf<MeshRenderer>, sizeof(MeshRenderer));
    SetClassHooks(TypeRecords::MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr);
}

void MeshRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMesh, &MeshRendererMeshChanged, nullptr);
    handler.RegisterMessageCallback(TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMeshBounds, &MeshRendererMeshChanged, nullptr);
    // Deletion needs its own callback: the other two messages only refresh the bounds and would go
    // on using the cached pointers.
    handler.RegisterMessageCallback(TypeRecords::MeshRenderer, EngineMessages::OnDidModifyMeshDelete, &MeshRendererMeshDeleted, nullptr);
    RegisterNodeCallbacks();
}
