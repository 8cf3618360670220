#pragma once
// The one-frame renderer of a canvas batch: the canvas's vertex and index
// buffers, the batch's material and a list of draw ranges, each with an
// optional property sheet. Renderers come from the
// "CanvasBatchIntermediateRenderer" pool; the canvas keeps them in its
// asset-user list so that it can make them drop its buffers when it goes
// away first.
#include "Runtime/Core/Containers/AssetUser.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Rendering/Renderers/IntermediateRenderer.h"

class Camera;
class MemoryPool;
class ShaderPropertySheet;
class SharedGfxBuffer;
class VertexDeclaration;

struct CanvasBatchDrawEntry
{
    DrawBuffersRange range;
    // One reference held; may be null.
    ShaderPropertySheet* sheet;
};

// What a canvas batch's render node carries, in the node queue's pages.
struct CanvasBatchNodeRecord
{
    SharedGfxBuffer* vertexBuffer;
    SharedGfxBuffer* indexBuffer;
    uint32_t vertexStride;
    VertexDeclaration* vertexDeclaration;
    uint32_t entryCount;
    CanvasBatchDrawEntry* entries;
};

// What Create takes besides the canvas and the camera.
struct CanvasBatchRendererSetup
{
    SharedGfxBuffer* vertexBuffer;
    VertexDeclaration* vertexDeclaration;
    uint32_t vertexStride;
    SharedGfxBuffer* indexBuffer;
    const Matrix4x4f* worldMatrix;
    uint16_t canvasBatchIndex;
    const AABB* localBounds;
    PPtr<Material> material;
    int32_t layer;
    uint32_t shadowCastingMode;
    bool receiveShadows;
};

class CanvasBatchIntermediateRenderer : public IntermediateRenderer, public AssetUser
{
public:
    // A renderer from the pool, linked into the canvas's users when a canvas
    // is given, holding a reference on each buffer, initialized and added to
    // the camera's intermediate list (every camera's through the renderer
    // scene's list without one). Null, logged, without a pool or memory.
    static CanvasBatchIntermediateRenderer* Create(AssetUserList* canvas, const CanvasBatchRendererSetup& setup, Camera* camera);
    // Appends an entry (the array doubles, at least 1) and retains the sheet.
    static bool AddDrawEntry(CanvasBatchIntermediateRenderer& renderer, const DrawBuffersRange& range, ShaderPropertySheet* sheet);

    ~CanvasBatchIntermediateRenderer() override;
    static void operator delete(void* memory);

    // No node without draw entries; else the base node with the draw record
    // and the draw and clean-up callbacks.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;
    // Drops both buffers and every sheet and empties the draw list.
    virtual void ReleaseAssetReferences();
    CanvasBatchIntermediateRenderer* GetSelf() { return this; }
    void OnAssetDeleted() override { ReleaseAssetReferences(); }

    uint16_t GetCanvasBatchIndex() const { return m_CanvasBatchIndex; }
    size_t GetDrawEntryCount() const { return m_DrawEntries.size(); }
    SharedGfxBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    SharedGfxBuffer* GetIndexBuffer() const { return m_IndexBuffer; }

    // The node callbacks: the entries drawn in order, each after its sheet;
    // The channel mask is passed through unchanged; the node has one part.
    static void DrawNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channelMask, int32_t subMesh);
    static void CleanupNode(RenderNodeQueue& queue, uint32_t nodeIndex);

private:
    CanvasBatchIntermediateRenderer();

    SharedGfxBuffer* m_VertexBuffer;
    SharedGfxBuffer* m_IndexBuffer;
    uint32_t m_VertexStride;
    VertexDeclaration* m_VertexDeclaration;
    uint16_t m_CanvasBatchIndex;
    dynamic_array<CanvasBatchDrawEntry> m_DrawEntries;
};

// The renderers' pool, made and freed with the camera module. Destroying it
// empties the renderer scene's list; when renderers still live in a
// camera's list the pool is freed with the last of them.
void CreateCanvasBatchRendererPool();
void DestroyCanvasBatchRendererPool();
MemoryPool* GetCanvasBatchRendererPool();
