/*
 * Packs a renderer's cached state into a render node: basic data first, then probes, then
 * materials. The order matters, because the first step overwrites the whole packed data and clears
 * the node's material and callback fields, while the probe step edits flags in that copy. A node
 * holds one reference on its property sheet and one on each listed material's shared data, and
 * whoever drops the node must give them back. The probe step also writes the renderer's
 * tetrahedron hint, which the next packing reads.
 */
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include <cstring>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// The loaded material of the instance id, never loading it.
Material* FindLoadedMaterialForNode(int32_t instanceID)
{
    // The id may belong to an object of another class, so the type is checked before the cast.
    Object* object = FindObjectInMemory(instanceID);
    return object != nullptr && object->IsDerivedFrom(Material::GetStaticTypeRecord()) ? static_cast<Material*>(object) : nullptr;
}

// Gives back the references of the first count entries, which lets a half-filled list be undone up
// to the slot that failed.
void ReleaseNodeMaterialEntries(RenderNodeMaterial* entries, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (entries[i].sharedMaterialData != nullptr)
            entries[i].sharedMaterialData->Release(kMemMaterial);
        // A cleared pointer keeps a second pass over the same entries from releasing twice.
        entries[i].sharedMaterialData = nullptr;
    }
}

// The node's material list from the cursor's page; null (count 0) when the
// allocator refused it.
RenderNodeMaterial* AllocateNodeMaterials(PageAllocationCursor& cursor, RenderNode& node, int32_t count)
{
    node.materialCount = count;
    node.materials = nullptr;
    // Null comes back for an empty list as well as for a refused one; callers tell them apart by
    // testing their own count.
    if (count < 1)
        return nullptr;
    void* memory = cursor.Allocate(static_cast<uint32_t>(sizeof(RenderNodeMaterial)) * static_cast<uint32_t>(count));
    if (memory == nullptr)
    {
        node.materialCount = 0;
        return nullptr;
    }
    // No entry is constructed here, so the packing loops must set both fields of each one.
    node.materials = static_cast<RenderNodeMaterial*>(memory);
    return node.materials;
}
}

BaseRenderer::BaseRenderer(uint32_t type)
    : m_LastMovedFrame(-1)
{
    m_TransformInfo.worldMatrix = Matrix4x4f::identity;
    m_TransformInfo.previousWorldMatrix = Matrix4x4f::identity;
    m_TransformInfo.worldBounds = AABB::zero;
    m_TransformInfo.localBounds = AABB::zero;
    m_TransformInfo.transformType = 0;
    // This resets the whole structure, so the defaults that differ from zero have to follow it.
    m_Data = RendererPackedData{};
    m_Data.sortingKey = kDefaultSortingKey;
    m_Data.sortingGroupSlot = kSortingGroupNone;
    // Scale 1 and offset 0 leave lightmap coordinates unchanged.
    m_Data.lightmapScaleOffset = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    m_Data.dynamicLightmapScaleOffset = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    // 0xFFFF in either index means that no lightmap is assigned.
    m_Data.lightmapIndex = 0xFFFF;
    m_Data.dynamicLightmapIndex = 0xFFFF;
    m_Data.tetrahedronHint = -1;
    // The mask keeps a type of more than six bits from spilling into the flags; type 3 gives
    // 0x543.
    m_Data.flagsLow = static_cast<uint16_t>((type & kRendererTypeMask) | kRendererBaseDefaultFlags);
    m_Data.flagsHigh = 0;
}

int32_t BaseRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    RenderNode& node = nodes[record.nodeIndex];
    PackBasicData(*this, record, node, record.lodFade);
    LightProbeContext context;
    context.Init();
    PackProbeData(*this, m_TransformInfo, context, node);
    // A refused list has taken no material references, so the property sheet's reference from the
    // first step is the only one to give back.
    if (!PackSharedMaterialData(*this, *record.cursor, node))
    {
        // No page for the material list: the node is dropped.
        if (node.data.customProperties != nullptr)
            node.data.customProperties->Release(node.data.customProperties->GetMemoryLabel());
        return -1;
    }
    return static_cast<int32_t>(record.nodeIndex);
}

void BaseRenderer::PackBasicData(const BaseRenderer& renderer, const RenderNodePrepareRecord& record, RenderNode& node, float lodFade)
{
    (void)record;
    node.meshBatchValue = 0;
    node.sortBias = 0.0f;
    node.proxyVolumeIndex = 0xFFFF;
    node.explicitProbe = -1;
    node.canvasBatchIndex = 0;
    // The transform is copied, so later movement of the renderer does not reach a node already
    // packed.
    node.transform = renderer.m_TransformInfo;
    // The copy brings the sheet pointer along without a reference of its own, which is why the
    // sheet is retained right after.
    memcpy(&node.data, &renderer.m_Data, sizeof(RendererPackedData));
    if (ShaderPropertySheet* sheet = node.data.customProperties)
    {
        sheet->Retain();
        node.propertySheetHash = sheet->GetValueHash();
        node.propertySheetLayoutHash = sheet->GetLayoutHash();
    }
    else
    {
        node.propertySheetHash = 0;
        node.propertySheetLayoutHash = 0;
    }
    node.nodeKind = kRenderNodeRenderer;
    node.instanceDataKey = 0;
    node.lodFade = lodFade;
    node.layer = renderer.GetLayer();
    // Renderers that are not components have no instance id, and their nodes store 0.
    node.rendererInstanceID = renderer.GetRendererType() <= kRendererTypeLastComponent ? renderer.GetRendererInstanceID() : 0;
    node.renderer = const_cast<BaseRenderer*>(&renderer);
    // Nothing of the node's own holdings yet, so that clean-up of a node
    // dropped half way releases only what it took.
    node.materialCount = 0;
    node.materials = nullptr;
    node.sharedMeshData = nullptr;
    node.customData = nullptr;
    node.drawCallback = nullptr;
    node.drawUserData = nullptr;
    node.batchedDrawCallback = nullptr;
    node.batchedDrawUserData = nullptr;
    node.cleanupCallback = nullptr;
    node.cleanupUserData = nullptr;
    node.motionVectorDrawCallback = nullptr;
    node.batchKey[0] = 0;
    node.batchKey[1] = 0;
    node.queueCallback = nullptr;
}

// Expects node.data to be filled already. It takes the renderer as non-const because the
// tetrahedron hint is written back to it.
void BaseRenderer::PackProbeData(BaseRenderer& renderer, const RendererTransformInfo& transform, const LightProbeContext& context, RenderNode& node)
{
    Transform* anchor = nullptr;
    // Most renderers have no anchor: no lookup under the instance-ID lock.
    const int32_t anchorID = renderer.m_ProbeAnchor.GetInstanceID();
    if (Object* object = anchorID != 0 ? FindObjectInMemory(anchorID) : nullptr)
    {
        if (object->IsDerivedFrom(Transform::GetStaticTypeRecord()))
            anchor = static_cast<Transform*>(object);
    }
    // The anchor moves where the node samples reflection probes.
    int32_t probeIndex = -1, probeImportance = -1;
    node.probeSamplingBounds = transform.worldBounds;
    if (ILightModule* lights = GetLightModule())
        lights->GetProbeSource(anchor, transform.worldBounds, node.probeSamplingBounds, probeIndex, probeImportance);
    // Importance goes into the high half and index into the low half: importance 2 with index 5
    // gives 0x20005, and -1 with -1 gives -1, no probe. The casts to unsigned come first so that
    // no negative value is shifted.
    node.explicitProbe = static_cast<int32_t>((static_cast<uint32_t>(probeImportance) << 16) | (static_cast<uint32_t>(probeIndex) & 0xFFFFu));
    const int32_t proxyVolume = GetProxyVolumeIndex(renderer);
    node.proxyVolumeIndex = proxyVolume < 0 ? 0xFFFF : static_cast<uint16_t>(proxyVolume);
    uint32_t usage = node.data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask);
    // Without a proxy volume the node falls back to blended probes. Just the node's copy of the
    // flags changes; the renderer keeps its own setting, so a volume that appears later is picked
    // up by the next packing.
    if (usage == kLightProbeUsageProxyVolume && proxyVolume == -1)
    {
        usage = kLightProbeUsageBlendProbes;
        node.data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, usage);
    }
    // The other usages leave here with the hint and the node's probe position untouched.
    if (usage != kLightProbeUsageBlendProbes && usage != kLightProbeUsageProxyVolume)
        return;
    // For a single probe the hint itself selects the record, so no search runs and the hint must
    // not be overwritten.
    if ((node.data.GetFlags() & kRendererSingleProbeBit) != 0)
    {
        SetSingleProbeRecord(renderer.m_Data.tetrahedronHint, node.probePosition);
        return;
    }
    const Vector3f position = anchor != nullptr ? anchor->GetPosition() : transform.worldBounds.m_Center;
    FindProbeTetrahedron(context, position, renderer.m_Data.tetrahedronHint, node.probePosition);
    // The index found becomes the hint of the next search; a search that finds nothing leaves -1.
    renderer.m_Data.tetrahedronHint = node.probePosition.index;
}

bool BaseRenderer::PackSharedMaterialData(const BaseRenderer& renderer, PageAllocationCursor& cursor, RenderNode& node)
{
    const int32_t count = renderer.GetMaterialCount();
    RenderNodeMaterial* entries = AllocateNodeMaterials(cursor, node, count);
    // An empty list counts as success; a null list with a positive count means the allocator
    // refused.
    if (entries == nullptr)
        return count < 1;
    for (int32_t i = 0; i < count; ++i)
    {
        // An empty slot draws the empty-slot material; a material that is
        // gone, the default one.
        const int32_t instanceID = renderer.GetMaterial(i);
        Material* material = instanceID != 0 ? static_cast<Material*>(PPtr<Material>(instanceID)) : Material::GetEmptySlotMaterial();
        // The queue is read before the default material is substituted, so a lost material draws
        // at -1 and not at the default material's custom queue.
        entries[i].customRenderQueue = instanceID != 0 && material != nullptr ? material->GetCustomRenderQueue() : -1;
        if (material == nullptr && instanceID != 0)
            material = Material::GetDefaultMaterial();
        entries[i].sharedMaterialData = material != nullptr ? material->AcquireSharedData() : nullptr;
    }
    return true;
}

bool BaseRenderer::PackSharedMaterialDataNoLoad(const BaseRenderer& renderer, PageAllocationCursor& cursor, RenderNode& node)
{
    const int32_t count = renderer.GetMaterialCount();
    RenderNodeMaterial* entries = AllocateNodeMaterials(cursor, node, count);
    if (entries == nullptr)
        return count < 1;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t instanceID = renderer.GetMaterial(i);
        // An empty slot takes the shaderless empty-slot material: the default
        // material could load its shader here, off the main thread.
        Material* material = instanceID != 0 ? FindLoadedMaterialForNode(instanceID) : Material::GetEmptySlotMaterial();
        // Null here covers both a material that is not loaded and one whose shared data is not
        // current.
        SharedMaterialData* data = material != nullptr ? material->AcquireSharedDataIfCurrent() : nullptr;
        if (data == nullptr)
        {
            // Entries 0 to i - 1 hold references at this point; a failure at slot 2 releases slots
            // 0 and 1.
            ReleaseNodeMaterialEntries(entries, i);
            // With the list reset, a later clean-up of the node cannot walk entries already
            // released.
            node.materialCount = 0;
            node.materials = nullptr;
            return false;
        }
        entries[i].sharedMaterialData = data;
        entries[i].customRenderQueue = instanceID != 0 ? material->GetCustomRenderQueue() : -1;
    }
    return true;
}

// Changes the node alone and uses the same no-probe values that the basic step sets, 0xFFFF and
// -1.
void BaseRenderer::ClearProbeUsage(RenderNode& node)
{
    node.data.SetFlags(node.data.GetFlags() & ~(kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
    node.proxyVolumeIndex = 0xFFFF;
    node.explicitProbe = -1;
}

void BaseRenderer::InvokeVisibleCallbacks()
{
    const uint32_t type = GetRendererType();
    // The range test must come before the lookup, since the type indexes the callback array. With
    // no callback registered, the camera is not looked up at all.
    if (type >= kRendererKindCount || !GetGlobalCallbacks().rendererKindCulling[type].AnyRegistered())
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCameraPtr() : nullptr;
    const Matrix4x4f worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
    BaseRenderer* self = this;
    // The list points at locals of this call, so a callback must not keep it or its pointers after
    // returning.
    RendererNodeList list{ &self, 1, camera, &worldToCamera };
    GetGlobalCallbacks().rendererKindCulling[type].Invoke(nullptr, &list);
}
