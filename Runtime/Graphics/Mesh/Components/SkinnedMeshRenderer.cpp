// The skinned mesh renderer's life: its cached mesh, the mesh's messages,
// the blend-shape weights and its stored form.
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Components/BlendshapePropertyBinding.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AABB.h"

namespace
{
const int32_t kSkinnedMeshRendererVersion = 2;

// The cast is unchecked: InitializeClass registers this callback with the SkinnedMeshRenderer
// type, so the receiver is one.
void SkinnedMeshRendererMeshDeleted(Object* receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->ForgetCachedMesh();
}
}

// m_DirtyAABB starts true because the zero box is only a placeholder; SetStoredBounds clears the
// flag when it stores a real one.
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeSkinnedMesh, label, mode)
    , m_CachedMesh(nullptr)
    , m_Bones(kMemDynamicArray)
    , m_BlendShapeChannelCount(0)
    , m_BlendShapeWeights(label)
    , m_AABB(AABB::zero)
    , m_Quality(0)
    , m_UpdateWhenOffscreen(false)
    , m_SkinnedMotionVectors(true)
    , m_DirtyAABB(true)
    , m_MeshNode(this)
{
}

// Repeats the removal in CleanupBeforeDestroy, because a node still linked when it is freed would
// leave the mesh's user list pointing at dead memory.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    m_MeshNode.RemoveFromList();
}

const TypeRecord* SkinnedMeshRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* SkinnedMeshRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::SkinnedMeshRenderer;
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_SkinnedMotionVectors = true;
    m_AABB = AABB::zero;
}

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    m_MeshNode.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Loading fills m_Mesh but not the cached pointer or the channel count, so both are brought up
    // to date here.
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

Transform* SkinnedMeshRenderer::GetRootTransform() const
{
    Object* root = Object::IDToPointerThreadSafe(m_RootBone.GetInstanceID(), 1);
    // The ID may name an object of another type, so the type is checked before the cast; no object
    // or a wrong type gives the draw transform.
    if (root != nullptr && root->IsDerivedFrom(Transform::GetStaticTypeRecord()))
        return static_cast<Transform*>(root);
    return GetDrawTransform();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    // Both limits matter because changing the mesh keeps the weights: with 5 stored weights and 3
    // channels, indices 3 and 4 give 0.
    return index < m_BlendShapeWeights.size() && index < m_BlendShapeChannelCount ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= m_BlendShapeChannelCount)
    {
        ErrorString(FormatStringTemp("Array index (%d) is out of bounds (size=%d)", int32_t(index), int32_t(m_BlendShapeChannelCount)).c_str(), GetInstanceID());
        return;
    }
    // The index is below the channel count here, so growing to that count always makes room for
    // it: with no stored weights and 4 channels, index 2 grows the array to 4 zeros.
    if (m_BlendShapeWeights.size() < size_t(index) + 1)
        m_BlendShapeWeights.resize_initialized(m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[index] = value;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* resolved = m_Mesh;
    if (resolved != m_CachedMesh)
    {
        m_CachedMesh = resolved;
        BoundsChanged();
        // The node can be in one list at a time, so it leaves the old mesh's list before joining
        // the new one.
        m_MeshNode.RemoveFromList();
        if (resolved != nullptr)
            resolved->AddObjectUser(m_MeshNode);
    }
    // Counted again even when the pointer is unchanged, since the same mesh may have gained or
    // lost channels.
    m_BlendShapeChannelCount = m_CachedMesh != nullptr ? uint32_t(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
}

// m_Mesh is left alone, so a later UpdateCachedMesh can resolve it again.
void SkinnedMeshRenderer::ForgetCachedMesh()
{
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
    m_MeshNode.RemoveFromList();
}

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(kSkinnedMeshRendererVersion);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.Transfer(m_SkinnedMotionVectors, "m_SkinnedMotionVectors");
    // The two bools before this can leave the stream off a word boundary; Align pads it before the
    // next field.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaInternalField);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaInternalField);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

void RegisterSkinnedMeshRendererClass()
{
    SetClassFactory(TypeRecords::SkinnedMeshRenderer, &ObjectFactoryOf<SkinnedMeshRenderer>, sizeof(SkinnedMeshRenderer));
    SetClassHooks(TypeRecords::SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr, &CleanupBlendshapePropertyBinding);
}

void SkinnedMeshRenderer::InitializeClass()
{
    // Without this callback m_CachedMesh would dangle once its mesh is destroyed.
    GetMessageHandler().RegisterMessageCallback(TypeRecords::SkinnedMeshRenderer, EngineMessages::OnDidModifyMeshDelete, &SkinnedMeshRendererMeshDeleted, nullptr);
    RegisterBlendshapePropertyBinding();
}
