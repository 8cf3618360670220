/*
 * Keeps a GameObject's MeshRenderer in step with the mesh reference its filter stores, and
 * announces changes with OnMeshFilterChanged. Setting a mesh, loading, adding a component and
 * destroying the filter all look up the sibling renderer, pass it a mesh ID and then send the
 * message. A static module object offers the same access to the object model, which sees only
 * components and instance IDs. It is installed when the class is initialised and withdrawn at
 * clean-up.
 */
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// What the object model and the engine's start-up ask of meshes.
class MeshModule : public IMeshModule
{
public:
    void SetSharedMesh(Tarvo::Component& meshFilter, int32_t meshInstanceID) override
    {
        // The caller passes a plain component, so the type is checked before the cast; other
        // components are ignored.
        if (meshFilter.IsDerivedFrom(MeshFilter::GetStaticTypeRecord()))
            static_cast<MeshFilter&>(meshFilter).SetSharedMesh(meshInstanceID);
    }
    int32_t GetMeshInstanceID(Tarvo::Component& meshFilter) override
    {
        return meshFilter.IsDerivedFrom(MeshFilter::GetStaticTypeRecord()) ? static_cast<MeshFilter&>(meshFilter).GetSharedMesh() : 0;
    }
    int32_t GetSkinnedMeshInstanceID(Tarvo::Component& renderer) override
    {
        if (!renderer.IsDerivedFrom(SkinnedMeshRenderer::GetStaticTypeRecord()))
            return 0;
        // The ID comes from the mesh object, so 0 means that there is none. GetMeshInstanceID
        // above returns the stored reference without resolving it.
        const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(renderer).GetMesh();
        return mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
    void CreateStaticVertexFormats() override { ResolveStaticMeshVertexFormats(); }
};

MeshModule s_MeshModule;

// Brings the two components together when either is added later, such as a renderer added to a
// GameObject whose filter already names a mesh. The cast relies on InitializeClass registering
// this callback for MeshFilter.
void MeshFilterDidAddComponent(Object* receiver, int32_t, const MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
}

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

MeshFilter::~MeshFilter() = default;

const TypeRecord* MeshFilter::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MeshFilter::GetStaticTypeRecord()
{
    return &TypeRecords::MeshFilter;
}

// Null without a GameObject or without a MeshRenderer on it; callers must allow for both.
MeshRenderer* MeshFilter::FindSiblingRenderer() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord())) : nullptr;
}

void MeshFilter::SendFilterChanged()
{
    if (GetGameObject() != nullptr)
        SendComponentMessage(EngineMessages::OnMeshFilterChanged, MessageData{});
}

void MeshFilter::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh = PPtr<Mesh>(meshInstanceID);
    if (MeshRenderer* renderer = FindSiblingRenderer())
        renderer->SetSharedMesh(meshInstanceID);
    // Sent after the renderer has its new mesh, so receivers find filter and renderer in
    // agreement.
    SendFilterChanged();
}

Mesh* MeshFilter::GetMesh()
{
    Mesh* shared = m_Mesh;
    Mesh* instance = Mesh::InstantiateForFilter(shared, *this);
    if (instance != nullptr && instance != shared)
    {
        // Changing the renderer's mesh clears its batch information.
        MeshRenderer* renderer = FindSiblingRenderer();
        // Copied by value before SetSharedMesh, which resets the renderer's own batch fields.
        const RendererPackedData saved = renderer != nullptr ? renderer->GetPackedData() : RendererPackedData{};
        SetSharedMesh(instance->GetInstanceID());
        if (renderer != nullptr)
        {
            renderer->SetStaticBatchInfo(saved.staticBatchFirstSubMesh, saved.staticBatchSubMeshCount);
            // SetSharedMesh has computed the bounds with the batch range cleared, so they cover
            // the whole mesh. They are taken again now that the range is back.
            renderer->UpdateLocalBounds();
        }
    }
    return instance;
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = FindSiblingRenderer();
    // An equal ID skips the renderer's update, but the message below is sent either way.
    if (renderer != nullptr && renderer->GetSharedMeshID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMesh(m_Mesh.GetInstanceID());
    SendFilterChanged();
}

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::OnComponentDestroying()
{
    MeshRenderer* renderer = FindSiblingRenderer();
    // Compares the renderer's reference with 0, not with this filter's mesh: whichever mesh it
    // holds is cleared.
    if (renderer != nullptr && renderer->GetSharedMeshID() != 0)
        renderer->SetSharedMesh(0);
    SendFilterChanged();
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(TypeRecords::MeshFilter, EngineMessages::OnDidAddComponent, &MeshFilterDidAddComponent, nullptr);
    // The pointer refers to a static object, so it stays valid until CleanupClass withdraws it.
    SetMeshModule(&s_MeshModule);
}

void MeshFilter::CleanupClass()
{
    SetMeshModule(nullptr);
}

void RegisterMeshFilterClass()
{
    SetClassFactory(TypeRecords::MeshFilter, &ObjectFactoryOf<MeshFilter>, sizeof(MeshFilter));
    SetClassHooks(TypeRecords::MeshFilter, &MeshFilter::InitializeClass, nullptr, &MeshFilter::CleanupClass);
}
