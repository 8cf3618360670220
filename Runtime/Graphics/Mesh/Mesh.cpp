// The mesh's life: construction, sharing, notifications, load and clean-up.
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshUniqueIDGenerator.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

// Both change bits start set, giving m_StateFlags the value 3, so AwakeAfterLoad uploads a new
// mesh unless something has cleared them first. m_UniqueID 0 means that no ID is held yet.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_SharedData(NewWithLabel<SharedMeshData>(label, label))
    , m_RenderingData(NewWithLabel<SharedMeshRenderingData>(label, label))
    , m_MeshCompression(0)
    , m_IsReadable(true)
    , m_KeepVertices(false)
    , m_KeepIndices(false)
    , m_StateFlags(kVerticesChanged | kIndicesChanged)
    , m_LocalAABB(AABB::zero)
    , m_BoneNameHashes(label)
    , m_RootBoneNameHash(0)
    , m_MeshUsageFlags(0)
    , m_LargestBoneIndex(-1)
    , m_CachedBonesAABB(label)
    , m_SkinBuffers{}
    , m_UniqueID(0)
    , m_OwnerFilter(0)
{
    // One default submesh is there from the start, so submesh index 0 is valid on an empty mesh.
    if (m_SharedData != nullptr)
        m_SharedData->m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    m_ObjectUsers.clear();
    m_BoundsListeners.clear();
    m_BoneNameHashes.clear_dealloc();
    m_Shapes.Clear();
    // Normally released by the clean-up already.
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    if (m_RenderingData != nullptr)
        m_RenderingData->Release();
}

const TypeRecord* Mesh::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Mesh::GetStaticTypeRecord()
{
    return &TypeRecords::Mesh;
}

// Must run before a write to the shared data. References taken earlier through GetSharedMeshData
// or GetVertexData may point at the old block afterwards, so fetch them again.
void Mesh::UnshareMeshData()
{
    // A count of 1 is the mesh's own reference, so nobody else can see a write and no copy is
    // needed.
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = NewWithLabel<SharedMeshData>(GetMemoryLabel(), *m_SharedData);
    if (copy == nullptr)
        return;
    // Gives up only the mesh's reference. With one other holder the old block goes from 2 to 1 and
    // lives on unchanged for that holder, while the mesh continues on the copy.
    m_SharedData->Release();
    m_SharedData = copy;
}

// The caller owns the added reference and must Release it. Until then the count is at least 2, so
// the next UnshareMeshData makes a copy instead of returning early.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->Retain();
    return m_SharedData;
}

SharedMeshRenderingData* Mesh::AcquireRenderingData()
{
    m_RenderingData->Retain();
    return m_RenderingData;
}

void Mesh::AddObjectUser(IntrusiveListOwnedNode<Tarvo::Component>& node)
{
    // The list links the caller's node itself, so the node must stay alive until it is removed.
    m_ObjectUsers.push_front(node);
}

void Mesh::AddBoundsListener(MeshBoundsListener& listener)
{
    m_BoundsListeners.push_front(listener);
}

// Messages are told apart by address, so callers must pass the EngineMessages objects themselves;
// a copy would reach the users but miss both special cases. Only the delete message carries the
// mesh pointer, the others send empty data.
void Mesh::Notify(const MessageIdentifier& message)
{
    MessageData data = {};
    if (&message == &EngineMessages::OnDidModifyMeshDelete)
    {
        data.type = &TypeRecords::Mesh;
        data.value.pointerValue = this;
    }
    // A user may leave the list while it is told.
    for (IntrusiveList<IntrusiveListOwnedNode<Tarvo::Component> >::RemovalSafeIterator it(m_ObjectUsers); it.Next();)
        SendMessageToComponent(*it->GetOwner(), message, data);
    if (&message == &EngineMessages::OnDidModifyMeshBounds)
        for (IntrusiveList<MeshBoundsListener>::RemovalSafeIterator it(m_BoundsListeners); it.Next();)
            it->OnMeshBoundsChanged(*this);
}

// What every geometry change ends with: the state bits for the next upload,
// the collision data (for index changes; position setters mark it
// themselves) and bone bounds cache made stale, and the users told.
void Mesh::GeometryChanged(uint8_t stateFlags)
{
    // Bits add up until ClearStateFlags takes them away: an index change (2) after a vertex change
    // (1) leaves 3.
    m_StateFlags |= stateFlags;
    if ((stateFlags & kIndicesChanged) != 0)
        m_CollisionData.MarkDirty();
    Notify(EngineMessages::OnDidModifyMesh);
}

// The order matters. Skin caches derived from earlier data go first, vertices are converted before
// the upload that sends them, and CPU copies are dropped only once the upload has read them.
void Mesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    ReleaseSkinCaches();
    FormatVerticesForDevice();
    if ((m_StateFlags & (kVerticesChanged | kIndicesChanged)) != 0)
        UploadMeshData();
    DropCpuCopiesAfterLoad();
    // A mesh that is loaded again keeps the ID it already has.
    if (m_UniqueID == 0)
        m_UniqueID = GetMeshUniqueIDGenerator().AllocateIndex();
}

void Mesh::AwakeAfterLoadThreaded()
{
    NamedObject::AwakeAfterLoadThreaded();
    m_CollisionData.Prebake(*this, m_MeshUsageFlags);
}

void Mesh::CleanupBeforeDestroy()
{
    // Comes first because users receive a pointer to this mesh and may still read its data, which
    // the steps below take away.
    Notify(EngineMessages::OnDidModifyMeshDelete);
    m_CollisionData.Release();
    m_ObjectUsers.clear();
    m_BoundsListeners.clear();
    ReleaseGpuData();
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    // Null tells the destructor that the reference is already given back; without it the block
    // would be released twice. Accessors that dereference m_SharedData must not be called from
    // here on.
    m_SharedData = nullptr;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release();
    m_RenderingData = nullptr;
    if (m_UniqueID != 0)
        GetMeshUniqueIDGenerator().FreeIndex(m_UniqueID);
    // Zero marks the ID as returned, so running this again would not free it a second time.
    m_UniqueID = 0;
    NamedObject::CleanupBeforeDestroy();
}

void RegisterMeshClass()
{
    SetClassFactory(TypeRecords::Mesh, &ObjectFactoryOf<Mesh>, sizeof(Mesh));
    RegisterMeshUniqueIDGenerator();
    RegisterMeshVertexFormatManager();
}
