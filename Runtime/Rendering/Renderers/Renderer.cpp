/*
 * Keeps a renderer component's place in the renderer scene in step with its state, and holds its
 * materials, property block, sorting data and static batch data. Enabling and loading go through
 * UpdateSceneMembership, which compares the wanted state with the current one and calls AddToScene
 * or RemoveFromScene. While the renderer is in the scene, m_SceneHandle indexes its scene entry,
 * and setters that affect the entry write both the renderer's own data and that copy. Bounds and
 * matrices are brought up to date only when one of the getters at the end is called.
 */
#include "Runtime/Rendering/Renderers/Renderer.h"
#include <algorithm>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererSceneMembers.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Renderers/SortingGroup.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// A property block of its own: reference count 1, under the sheet label.
ShaderPropertySheet* CreateRendererPropertyBlock(const ShaderPropertySheet* source)
{
    void* memory = MallocWithLabel(sizeof(ShaderPropertySheet), alignof(ShaderPropertySheet), kMemShader, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    return source != nullptr ? new (memory) ShaderPropertySheet(kMemShader, *source) : new (memory) ShaderPropertySheet(kMemShader);
}

void ReleaseRendererPropertyBlock(ShaderPropertySheet* sheet)
{
    if (sheet != nullptr)
        sheet->Release(sheet->GetMemoryLabel());
}

// The layer fills the upper 16 bits and the order the lower 16, each shifted by 0x8000 so that
// negative values sort below positive ones when compared unsigned. Layer 0 with order 0 gives
// 0x80008000, order -1 gives 0x80007FFF, and layer 1 with order -32768 gives 0x80010000, still
// above all of layer 0.
uint32_t ComputeSortingKey(int16_t layer, int16_t order)
{
    return ((static_cast<uint32_t>(layer + 0x8000) & 0xFFFFu) << 16) + (static_cast<uint32_t>(order + 0x8000) & 0xFFFFu);
}
}

Renderer::Renderer(uint32_t rendererType, MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_SceneHandle(-1), m_Enabled(1),
      m_SortingLayerID(0), m_SortingOrder(0), m_SortingLayer(0)
{
    m_Data.SetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, 1);
    m_Data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, 1);
}

Renderer::~Renderer()
{
    // Gives up only the renderer's own reference; render nodes that share the sheet keep theirs.
    ReleaseRendererPropertyBlock(m_Data.customProperties);
    m_Data.customProperties = nullptr;
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    UpdateSceneMembership();
    UpdateSortingData();
    // If the renderer was in the scene already, UpdateSceneMembership changed nothing, so the
    // loaded shadow mode still has to be copied into the scene entry.
    if (IsInScene())
        SetShadowCastingMode(GetShadowCastingMode());
}

void Renderer::CheckConsistency()
{
    Tarvo::Component::CheckConsistency();
    // The batch must not cover more submeshes than there are materials: a stored count of 5 with 3
    // materials becomes 3.
    m_Data.staticBatchSubMeshCount = static_cast<uint16_t>(std::min<size_t>(m_Data.staticBatchSubMeshCount, m_Materials.size()));
}

void Renderer::ContextualReset()
{
    Tarvo::Component::ContextualReset();
    SetMaterialCount(1);
}

// Gives the scene entry's bit, or 0 unless the message is a fast one with a valid index and the
// game object supports it. An index of 5 tests bit 0x20 of the supported messages.
uint32_t Renderer::ComputeWillRenderObjectBit() const
{
    const MessageIdentifier& message = EngineMessages::OnWillRenderObject;
    GameObject* gameObject = GetGameObject();
    if (!message.HasOption(kFastMessage) || gameObject == nullptr || message.messageIndex < 0)
        return 0;
    return (gameObject->GetSupportedMessages() & (1u << message.messageIndex)) != 0 ? static_cast<uint32_t>(kSceneEntryWillRenderObject) : 0u;
}

void Renderer::OnMessageMaskChanged(uint32_t mask)
{
    Tarvo::Component::OnMessageMaskChanged(mask);
    if (!IsInScene())
        return;
    RendererSceneEntry& entry = GetRendererScene().GetNodes()[m_SceneHandle];
    // Recomputed from the game object rather than from mask, and only this bit changes; the
    // entry's other bits belong to other setters.
    entry.bits = (entry.bits & ~kSceneEntryWillRenderObject) | ComputeWillRenderObjectBit();
}

// A renderer outside the scene may still be waiting in the queue of additions, so that request is
// cancelled as well.
void Renderer::Deactivate(DeactivateMode mode)
{
    Tarvo::Component::Deactivate(mode);
    if (IsInScene())
        RemoveFromScene();
    else if (RendererScene* scene = GetRendererScenePtr())
        scene->CancelPendingAdd(*this);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    UpdateSceneMembership();
}

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(kRendererBecameVisibleEvent);
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendComponentMessage(EngineMessages::OnBecameVisible, MessageData{});
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    InvokeEvent(kRendererBecameInvisibleEvent);
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendComponentMessage(EngineMessages::OnBecameInvisible, MessageData{});
}

int32_t Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}

// Maps a material to a submesh of the static batch; materials past the batch's count reuse its
// last submesh. With first submesh 4 and count 3, material 1 gives 5 and material 5 gives 2 + 4 =
// 6. A count of 0 turns the clamp off.
int32_t Renderer::GetSubsetIndex(int32_t materialIndex) const
{
    const int32_t count = m_Data.staticBatchSubMeshCount;
    const int32_t index = count != 0 && materialIndex >= count ? count - 1 : materialIndex;
    return index + m_Data.staticBatchFirstSubMesh;
}

// Can be called at any time and does nothing if the state already fits. A renderer belongs in the
// scene only while it is enabled, active and attached to a game object.
void Renderer::UpdateSceneMembership()
{
    const bool wanted = m_Enabled != 0 && GetGameObject() != nullptr && IsActive();
    if (!wanted && !IsInScene())
    {
        // An addition queued while the scene was locked must not outlive
        // the reason for it.
        if (RendererScene* scene = GetRendererScenePtr())
            scene->CancelPendingAdd(*this);
        return;
    }
    if (wanted == IsInScene())
        return;
    if (wanted)
        AddToScene();
    else
        RemoveFromScene();
}

// The caller must have checked that there is a game object, since it is dereferenced below without
// a test.
void Renderer::AddToScene()
{
    RendererScene& scene = GetRendererScene();
    const int32_t handle = scene.AddRenderer(*this);
    // There is no entry to fill in, so the handle stays -1 and none of the steps below run.
    if (handle == -1)
        return;
    m_SceneHandle = handle;
    RendererSceneEntry& entry = scene.GetNodes()[handle];
    entry.bits = (entry.bits & ~kSceneEntryWillRenderObject) | ComputeWillRenderObjectBit();
    // The entry holds its own copy of the shadow mode, so it is filled from the renderer's flags
    // here and kept equal by SetShadowCastingMode.
    entry.bits = (entry.bits & ~kSceneEntryShadowCastingMask) | (GetShadowCastingMode() << kSceneEntryShadowCastingShift);
    // No LOD group component exists: manager 0, no group, no mask.
    entry.lodDataIndex = 0;
    entry.lodMask = 0;
    entry.bits &= ~kSceneEntryLODGroupMask;
    m_LastMovedFrame = -1;
    Transform* transform = GetGameObject()->FindTransform();
    if (transform != nullptr)
    {
        if (RendererUpdateTable* table = GetRendererUpdateTable())
            table->EnableRendererInterest(GetRendererType(), *transform);
    }
    RendererSceneMembers::Join(*GetGameObject());
    // Comes last, so an override finds the entry, the movement interest and the membership all in
    // place.
    OnAddedToScene();
}

// Undoes AddToScene: the interest and the membership taken there are each given back once. Unlike
// AddToScene it copes with a missing game object or transform.
void Renderer::RemoveFromScene()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (transform != nullptr)
    {
        if (RendererUpdateTable* table = GetRendererUpdateTable())
            table->DisableRendererInterest(GetRendererType(), *transform);
    }
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the invisible notice goes out, so a handler that calls back into the renderer
    // no longer finds the old handle.
    m_SceneHandle = -1;
    // Sent only if the renderer was still flagged visible, so listeners who were told it appeared
    // also learn that it is gone.
    if (IsVisibleFlagSet())
        RendererBecameInvisible();
    if (gameObject != nullptr)
        RendererSceneMembers::Leave(*gameObject);
    OnRemovedFromScene();
}

void Renderer::BoundsChanged()
{
    if (!IsInScene())
        return;
    RendererUpdateTable* table = GetRendererUpdateTable();
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    if (table != nullptr && transform != nullptr)
        table->MarkRendererMoved(*transform);
}

// A negative or unchanged count is ignored. New slots hold empty references, and shrinking also
// lowers the batch's submesh count so that it never exceeds the materials.
void Renderer::SetMaterialCount(int32_t count)
{
    if (count < 0 || static_cast<size_t>(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(static_cast<size_t>(count), PPtr<Material>());
    // The size is checked again because the resize can fail; the batch count and the bounds are
    // then left as they were.
    if (m_Materials.size() != static_cast<size_t>(count))
        return;
    m_Data.staticBatchSubMeshCount = static_cast<uint16_t>(std::min<int32_t>(m_Data.staticBatchSubMeshCount, count));
    BoundsChanged();
}

// An index past the end grows the list: index 3 with one material makes four slots, with 1 and 2
// left empty.
Material* Renderer::GetMaterialInstance(int32_t index)
{
    if (index < 0)
        return nullptr;
    const bool existing = static_cast<size_t>(index) < m_Materials.size();
    Material* source = existing ? static_cast<Material*>(m_Materials[static_cast<size_t>(index)]) : nullptr;
    Material* instance = Material::Instantiate(source, GetInstanceID());
    if (instance == nullptr)
        return nullptr;
    // Getting the source itself back means the slot already holds the right material, so nothing
    // is written.
    if (existing && instance == source)
        return instance;
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    if (static_cast<size_t>(index) < m_Materials.size())
        m_Materials[static_cast<size_t>(index)] = PPtr<Material>(instance);
    return instance;
}

// The block may be changed in place only while the renderer holds the sole reference. If memory
// runs out the result is null and the old block stays attached.
ShaderPropertySheet* Renderer::GetWritablePropertyBlock()
{
    ShaderPropertySheet* sheet = m_Data.customProperties;
    if (sheet != nullptr && sheet->GetRefCount() == 1)
        return sheet;
    // Shared with render nodes: they keep the old sheet, the renderer writes
    // a copy.
    ShaderPropertySheet* own = CreateRendererPropertyBlock(sheet);
    if (own == nullptr)
        return nullptr;
    // Released only after the copy has been made, since the copy reads from it.
    ReleaseRendererPropertyBlock(sheet);
    m_Data.customProperties = own;
    return own;
}

void Renderer::ClearPropertyBlock()
{
    ReleaseRendererPropertyBlock(m_Data.customProperties);
    m_Data.customProperties = nullptr;
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortingData();
}

// ID 0 skips the validity check. What is stored is the layer's sorting value, not its ID, because
// the sorting key is built from the value; GetSortingLayerID translates it back.
void Renderer::SetSortingLayerID(int32_t uniqueID)
{
    TagManager* tags = GetTagManager();
    if (uniqueID != 0 && (tags == nullptr || !tags->IsSortingLayerUniqueIDValid(static_cast<uint32_t>(uniqueID))))
    {
        ErrorString("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).", GetInstanceID());
        return;
    }
    m_SortingLayer = static_cast<int16_t>(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(uniqueID)) : 0);
    UpdateSortingData();
}

int32_t Renderer::GetSortingLayerID() const
{
    TagManager* tags = GetTagManager();
    return tags != nullptr ? static_cast<int32_t>(tags->GetSortingLayerUniqueIDFromValue(m_SortingLayer)) : 0;
}

void Renderer::SetSortingLayerName(const core::string& name)
{
    TagManager* tags = GetTagManager();
    // Without a tag manager the name cannot be looked up, and ID 0 is used.
    SetSortingLayerID(tags != nullptr ? static_cast<int32_t>(tags->GetSortingLayerUniqueIDFromName(name)) : 0);
}

core::string Renderer::GetSortingLayerName() const
{
    TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->GetSortingLayerNameFromValue(m_SortingLayer) : core::string("<unknown layer>");
}

// The key is written before the group update, which works from this renderer. Slots at or above
// kSortingGroupNone mean it is in no sorting group.
void Renderer::UpdateSortingData()
{
    m_Data.sortingKey = ComputeSortingKey(m_SortingLayer, m_SortingOrder);
    if (m_Data.sortingGroupSlot < kSortingGroupNone)
        SortingGroup::UpdateRendererGroup(*this);
}

// Only the low two bits count, so 7 is stored as 3. Outside the scene just the flags change, and
// AddToScene copies them into the entry later.
void Renderer::SetShadowCastingMode(uint32_t mode)
{
    m_Data.SetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask, mode & 3);
    if (!IsInScene())
        return;
    RendererSceneEntry& entry = GetRendererScene().GetNodes()[m_SceneHandle];
    entry.bits = (entry.bits & ~kSceneEntryShadowCastingMask) | ((mode & 3) << kSceneEntryShadowCastingShift);
}

void Renderer::SetStaticBatchInfo(uint16_t firstSubMesh, uint16_t subMeshCount)
{
    m_Data.staticBatchFirstSubMesh = firstSubMesh;
    m_Data.staticBatchSubMeshCount = subMeshCount;
}

void Renderer::ClearStaticBatchInfo()
{
    m_Data.staticBatchFirstSubMesh = 0;
    m_Data.staticBatchSubMeshCount = 0;
    // With the count at 0 GetDrawTransform returns the renderer's own transform again, so the
    // renderer is marked as moved to have its data recomputed.
    BoundsChanged();
}

// A batched renderer draws with the batch root, or with the identity transform if it has no root,
// and never with its own transform. The result can be null only for an unbatched renderer.
Transform* Renderer::GetDrawTransform() const
{
    if (m_Data.staticBatchSubMeshCount == 0)
        return GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    if (Transform* root = m_StaticBatchRoot)
        return root;
    return GetInternalIdentityTransform();
}

// Brings the transform data up to date first, which is why this is not const. The reference points
// into the renderer, so a later update changes the value seen through it; copy it to keep it.
const AABB& Renderer::GetWorldBounds()
{
    RendererSceneMembers::UpdateNow(*this);
    return m_TransformInfo.worldBounds;
}

const Matrix4x4f& Renderer::GetWorldMatrix()
{
    RendererSceneMembers::UpdateNow(*this);
    return m_TransformInfo.worldMatrix;
}

const AABB& Renderer::GetLocalBounds()
{
    RendererSceneMembers::UpdateNow(*this);
    return m_TransformInfo.localBounds;
}
