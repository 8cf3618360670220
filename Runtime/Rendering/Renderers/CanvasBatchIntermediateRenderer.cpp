/*
 * Makes pooled one-frame renderers for canvas batches and turns each into a render node that can
 * outlive it. Create takes pool memory and hands the renderer to a camera's list or the scene's,
 * AddDrawEntry fills it, and AppendRenderNode copies the entries into queue pages with references
 * of their own. DrawNode reads only that copy, and CleanupNode gives its references back. The pool
 * pointer, live count and closing flag are statics shared by Create, operator delete and the pool
 * functions, so a pool asked to close waits for its last renderer.
 */
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include <cstdint>
#include <cstring>
#include <new>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

static MemoryPool* s_CanvasBatchRendererPool = nullptr;
// Renderers taken from the pool and not yet returned.
static int32_t s_LiveCanvasBatchRenderers = 0;
// Destruction was asked while renderers lived: the last one frees the pool.
static bool s_CanvasBatchRendererPoolClosing = false;

static void FreeCanvasBatchRendererPool()
{
    DeleteWithLabel(s_CanvasBatchRendererPool, kMemPoolAlloc);
    s_CanvasBatchRendererPool = nullptr;
    s_CanvasBatchRendererPoolClosing = false;
}

void CreateCanvasBatchRendererPool()
{
    // Creating again while a close is pending cancels it: the old pool, still holding renderers,
    // stays in use instead of being replaced.
    s_CanvasBatchRendererPoolClosing = false;
    if (s_CanvasBatchRendererPool == nullptr)
        s_CanvasBatchRendererPool = NewWithLabel<MemoryPool>(kMemPoolAlloc, kMemPoolAlloc, 0, "CanvasBatchIntermediateRenderer",
            static_cast<uint32_t>(sizeof(CanvasBatchIntermediateRenderer)), 0x8000u, static_cast<uint32_t>(alignof(CanvasBatchIntermediateRenderer)));
}

MemoryPool* GetCanvasBatchRendererPool()
{
    return s_CanvasBatchRendererPool;
}

void DestroyCanvasBatchRendererPool()
{
    // Deleting the scene's renderers lowers the live count through operator delete, so the test
    // below sees just those held elsewhere. It must come before that test.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->GetIntermediateRenderers().Clear(0);
    // Renderers still in a camera's list keep their memory until that list
    // lets them go.
    if (s_LiveCanvasBatchRenderers > 0)
        s_CanvasBatchRendererPoolClosing = true;
    else
        FreeCanvasBatchRendererPool();
}

// Drops a sheet reference with the sheet's own label and clears the pointer.
static void ReleaseCanvasBatchSheet(ShaderPropertySheet*& sheet)
{
    if (sheet != nullptr)
        sheet->Release(sheet->GetMemoryLabel());
    // The caller's own pointer is cleared, so a second release of the same field finds null and
    // does nothing.
    sheet = nullptr;
}

static void ReleaseCanvasBatchBuffer(SharedGfxBuffer*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer()
    : IntermediateRenderer(kRendererTypeCanvasBatch)
    , m_VertexBuffer(nullptr)
    , m_IndexBuffer(nullptr)
    , m_VertexStride(0)
    , m_VertexDeclaration(nullptr)
    , m_CanvasBatchIndex(0)
    , m_DrawEntries(kMemDynamicArray)
{
}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    // Leaves the canvas's list first, so that a later canvas event cannot reach a destroyed
    // renderer.
    GetAssetNode().Unlink();
    // After OnAssetDeleted this finds null buffers and no entries, so nothing is released twice.
    // Though virtual, the call resolves to this class's version inside the destructor.
    ReleaseAssetReferences();
}

void CanvasBatchIntermediateRenderer::operator delete(void* memory)
{
    if (s_CanvasBatchRendererPool == nullptr)
        return;
    s_CanvasBatchRendererPool->Deallocate(memory);
    // Lowered before the check, so the last renderer sees zero and frees a closing pool. Its block
    // has already gone back by then.
    --s_LiveCanvasBatchRenderers;
    if (s_CanvasBatchRendererPoolClosing && s_LiveCanvasBatchRenderers == 0)
        FreeCanvasBatchRendererPool();
}

CanvasBatchIntermediateRenderer* CanvasBatchIntermediateRenderer::Create(AssetUserList* canvas, const CanvasBatchRendererSetup& setup, Camera* camera)
{
    void* memory = s_CanvasBatchRendererPool != nullptr ? s_CanvasBatchRendererPool->AllocateOne() : nullptr;
    if (memory == nullptr)
    {
        ErrorString("CanvasBatchIntermediateRenderer: no renderer could be taken from the pool");
        return nullptr;
    }
    // Counted as soon as the block is taken, so that the delete on the failure path below balances
    // it.
    ++s_LiveCanvasBatchRenderers;
    CanvasBatchIntermediateRenderer* renderer = new (memory) CanvasBatchIntermediateRenderer();
    if (canvas != nullptr)
        canvas->PushFront(*renderer);
    renderer->m_CanvasBatchIndex = setup.canvasBatchIndex;
    if (setup.vertexBuffer != nullptr)
        setup.vertexBuffer->Retain();
    if (setup.indexBuffer != nullptr)
        setup.indexBuffer->Retain();
    renderer->m_VertexBuffer = setup.vertexBuffer;
    renderer->m_IndexBuffer = setup.indexBuffer;
    renderer->m_VertexDeclaration = setup.vertexDeclaration;
    renderer->m_VertexStride = setup.vertexStride;
    // The matrix and bounds pointers are dereferenced unchecked and must not be null, unlike the
    // buffers, canvas and camera.
    renderer->Initialize(*setup.worldMatrix, *setup.localBounds, setup.material, setup.layer, setup.shadowCastingMode, setup.receiveShadows);

    IntermediateRenderers& list = camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    // Once added, the renderer is destroyed by its list. If adding fails it still belongs to this
    // function, and the delete unlinks it from the canvas, drops both buffer references and
    // returns the block to the pool.
    if (!list.Add(renderer))
    {
        ErrorString("CanvasBatchIntermediateRenderer: the intermediate-renderer list could not grow");
        delete renderer;
        return nullptr;
    }
    return renderer;
}

bool CanvasBatchIntermediateRenderer::AddDrawEntry(CanvasBatchIntermediateRenderer& renderer, const DrawBuffersRange& range, ShaderPropertySheet* sheet)
{
    dynamic_array<CanvasBatchDrawEntry>& entries = renderer.m_DrawEntries;
    // Room is made before the sheet is retained, so a false return leaves both the list and the
    // sheet's count as they were. A capacity of 0 grows to 1, then 2, then 4.
    if (entries.size() == entries.capacity())
    {
        const size_t grown = entries.capacity() * 2;
        if (!entries.reserve(grown > 0 ? grown : 1))
            return false;
    }
    if (sheet != nullptr)
        sheet->Retain();
    entries.push_back(CanvasBatchDrawEntry{ range, sheet });
    return true;
}

void CanvasBatchIntermediateRenderer::ReleaseAssetReferences()
{
    ReleaseCanvasBatchBuffer(m_VertexBuffer);
    ReleaseCanvasBatchBuffer(m_IndexBuffer);
    for (CanvasBatchDrawEntry& entry : m_DrawEntries)
        ReleaseCanvasBatchSheet(entry.sheet);
    m_DrawEntries.clear_dealloc();
}

int32_t CanvasBatchIntermediateRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    // Also the path of a renderer whose canvas was deleted, since ReleaseAssetReferences empties
    // the list.
    if (m_DrawEntries.empty())
        return -1;
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    if (index < 0)
        return -1;
    RenderNode& node = nodes[index];
    node.canvasBatchIndex = m_CanvasBatchIndex;
    const uint32_t count = static_cast<uint32_t>(m_DrawEntries.size());
    // Both blocks are asked for before any reference is taken, so the early return has nothing to
    // give back.
    CanvasBatchNodeRecord* data = static_cast<CanvasBatchNodeRecord*>(RenderNodeQueue::AllocateNodeData(*record.cursor, sizeof(CanvasBatchNodeRecord)));
    CanvasBatchDrawEntry* entries = static_cast<CanvasBatchDrawEntry*>(RenderNodeQueue::AllocateNodeData(*record.cursor, count * sizeof(CanvasBatchDrawEntry)));
    // Without pages the node keeps no record and draws nothing.
    if (data == nullptr || entries == nullptr)
        return index;
    node.customData = data;
    node.drawCallback = &DrawNode;
    node.cleanupCallback = &CleanupNode;
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Retain();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Retain();
    data->vertexBuffer = m_VertexBuffer;
    data->indexBuffer = m_IndexBuffer;
    data->vertexStride = m_VertexStride;
    data->vertexDeclaration = m_VertexDeclaration;
    data->entryCount = count;
    // The copy duplicates sheet pointers without counting them, so the loop adds one reference per
    // entry; a sheet used by two entries is retained twice. The entry type must stay plain data
    // for this to hold.
    memcpy(entries, m_DrawEntries.data(), count * sizeof(CanvasBatchDrawEntry));
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].sheet != nullptr)
            entries[i].sheet->Retain();
    data->entries = entries;
    return index;
}

void CanvasBatchIntermediateRenderer::DrawNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channelMask, int32_t)
{
    const CanvasBatchNodeRecord* data = static_cast<const CanvasBatchNodeRecord*>(queue.GetNodes()[nodeIndex].customData);
    // A renderer created with a null buffer still gets a node, which stops here.
    if (data == nullptr || data->vertexBuffer == nullptr || data->indexBuffer == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const VertexStreamSource stream = { data->vertexBuffer->GetBuffer(), data->vertexStride };
    for (uint32_t i = 0; i < data->entryCount; ++i)
    {
        const CanvasBatchDrawEntry& entry = data->entries[i];
        if (entry.sheet != nullptr)
            device.ApplyPropertySheetCopy(*entry.sheet);
        // One range per call, because the next entry may need its own sheet applied first.
        device.DrawIndexedStreams(data->indexBuffer->GetBuffer(), &stream, 1, &entry.range, 1, data->vertexDeclaration, channelMask);
    }
}

// Undoes the retains of AppendRenderNode, one per buffer and one per entry with a sheet. The
// record itself is not freed here, as its memory belongs to the queue's pages.
void CanvasBatchIntermediateRenderer::CleanupNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    CanvasBatchNodeRecord* data = static_cast<CanvasBatchNodeRecord*>(queue.GetNodes()[nodeIndex].customData);
    if (data == nullptr)
        return;
    ReleaseCanvasBatchBuffer(data->vertexBuffer);
    ReleaseCanvasBatchBuffer(data->indexBuffer);
    for (uint32_t i = 0; i < data->entryCount; ++i)
        ReleaseCanvasBatchSheet(data->entries[i].sheet);
}
