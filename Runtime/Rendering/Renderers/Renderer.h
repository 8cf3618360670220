#pragma once
// Renderer (class ID 25, abstract): the component every drawable component
// derives from. It joins Component (its life as a scene object) and
// BaseRenderer (its life as a producer of render nodes), owns the settings
// saved with the component (enabled flag, shadow and probe modes, lightmap
// data, materials, static-batch data, sorting), keeps its membership in the
// renderer scene in step with its enabled and active state, and sends the
// visibility messages to scripts. Main thread; the custom property sheet is
// shared with render nodes through its atomic count.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"

class Material;
class ShaderPropertySheet;
class Transform;

// m_StaticBatchInfo: the sub-mesh range a statically batched renderer draws.
struct StaticBatchInfo
{
    uint16_t firstSubMesh;
    uint16_t subMeshCount;

    static const char* GetTypeString() { return "StaticBatchInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The object events a renderer raises for its listeners beside the object
// model's own (2, being destroyed).
enum RendererEventType : int32_t
{
    kRendererBecameVisibleEvent = 0,
    kRendererBecameInvisibleEvent = 1
};

class Renderer : public Tarvo::Component, public BaseRenderer
{
public:
    Renderer(uint32_t rendererType, MemoryLabel label, ObjectCreationMode mode);
    // Releases the custom property sheet.
    ~Renderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Scene membership, the sorting key, and the entry's shadow bits.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The static-batch sub-mesh count at most the material count.
    void CheckConsistency() override;
    // One material slot.
    void ContextualReset() override;
    void OnMessageMaskChanged(uint32_t mask) override;
    void Deactivate(DeactivateMode mode) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled != 0; }
    void SetEnabled(bool enabled) override;

    // Fields in the order of the stored form; bit-fields as one byte each.
    DECLARE_OBJECT_SERIALIZE()

    // BaseRenderer.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int32_t GetLayer() const override;
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    int32_t GetMaterial(int32_t index) const override { return m_Materials[static_cast<size_t>(index)].GetInstanceID(); }
    int32_t GetSubsetIndex(int32_t materialIndex) const override;
    int32_t GetRendererInstanceID() const override { return GetInstanceID(); }

    // Scene membership: in the scene exactly when enabled, attached and
    // active in the hierarchy.
    void UpdateSceneMembership();
    void AddToScene();
    void RemoveFromScene();
    bool IsInScene() const { return m_SceneHandle != -1; }
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    // The scene moves nodes; only it sets the handle.
    void SetSceneHandle(int32_t handle) { m_SceneHandle = handle; }
    // Visible to some camera this frame and in the scene.
    bool IsVisibleInScene() const { return IsVisibleFlagSet() && IsInScene(); }
    // The cached transform data and bounds are recomputed at the next update.
    void BoundsChanged();

    // Materials.
    void SetMaterialCount(int32_t count);
    // The caller sized the array.
    void SetMaterial(PPtr<Material> material, int32_t index) { m_Materials[static_cast<size_t>(index)] = material; }
    // The material only this renderer uses, made when needed; index grows
    // the slots.
    Material* GetMaterialInstance(int32_t index);
    const dynamic_array<PPtr<Material> >& GetMaterials() const { return m_Materials; }
    // Copy-on-write access to the custom property sheet; null when memory
    // ran out.
    ShaderPropertySheet* GetWritablePropertyBlock();
    void ClearPropertyBlock();

    // Sorting.
    void SetSortingOrder(int16_t order);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayerID(int32_t uniqueID);
    int32_t GetSortingLayerID() const;
    void SetSortingLayerName(const core::string& name);
    core::string GetSortingLayerName() const;
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    int32_t GetStoredSortingLayerID() const { return m_SortingLayerID; }
    void UpdateSortingData();
    void SetShadowCastingMode(uint32_t mode);

    // Static batching.
    void SetStaticBatchInfo(uint16_t firstSubMesh, uint16_t subMeshCount);
    void ClearStaticBatchInfo();
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    // The Transform the renderer draws with: its own unless statically
    // batched, then the batch root or the internal identity transform.
    Transform* GetDrawTransform() const;

    // The cached data brought up to date first.
    const AABB& GetWorldBounds();
    const Matrix4x4f& GetWorldMatrix();
    const AABB& GetLocalBounds();

    // Class hooks and the engine messages of the unit.
    static void InitializeClass();
    static void CleanupClass();
    // The internal identity transform, a hidden GameObject made on first
    // use (null outside the class's life).
    static Transform* GetInternalIdentityTransform();

protected:
    // Hooks of the derived renderers.
    virtual void OnAddedToScene() {}
    virtual void OnRemovedFromScene() {}

private:
    // Entry bit 28: the GameObject handles "OnWillRenderObject".
    uint32_t ComputeWillRenderObjectBit() const;

    dynamic_array<PPtr<Material> > m_Materials;
    int32_t m_SceneHandle;
    PPtr<Transform> m_StaticBatchRoot;
    uint8_t m_Enabled;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int16_t m_SortingLayer;
};

// Attaches the class's hooks and the renderer seams.
void RegisterRendererClass();
