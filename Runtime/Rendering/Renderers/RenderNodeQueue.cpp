/*
 * Releases what the queue's nodes hold and sets the starting state of the queue and of a
 * preparation job's context. Cleanup walks the nodes and then frees their array, while the pages
 * stay until the destructor.
 */
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

RenderNodeQueue::RenderNodeQueue(MemoryLabel label)
    : m_Nodes(label), m_Allocator("RenderNodeQueue", label), m_PreparedCount(0), m_AppendedCount(0)
{
}

RenderNodeQueue::~RenderNodeQueue()
{
    // Must precede the page release, since Cleanup still reads per-node data that lives in the
    // pages.
    Cleanup();
    m_Allocator.ReleaseAll();
}

void RenderNodeQueue::Cleanup()
{
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        RenderNode& node = m_Nodes[i];
        // Runs before the releases, so the callback still finds the node's mesh data, sheet and
        // materials in place.
        if (node.cleanupCallback != nullptr)
            node.cleanupCallback(*this, static_cast<uint32_t>(i));
        if (node.sharedMeshData != nullptr)
            node.sharedMeshData->Release();
        node.sharedMeshData = nullptr;
        if (ShaderPropertySheet* sheet = node.data.customProperties)
            sheet->Release(sheet->GetMemoryLabel());
        node.data.customProperties = nullptr;
        for (int32_t m = 0; m < node.materialCount; ++m)
        {
            // A material slot may be empty, so each is tested.
            if (node.materials[m].sharedMaterialData != nullptr)
                node.materials[m].sharedMaterialData->Release(kMemMaterial);
        }
        node.materialCount = 0;
        node.materials = nullptr;
    }
    // With the nodes gone, a second Cleanup, such as the destructor's, has nothing to release
    // twice.
    m_Nodes.clear_dealloc();
}

RenderNodeQueuePrepareContext::RenderNodeQueuePrepareContext()
    : nodes(nullptr), nodeIndex(0), listIndex(0), position(0), visibleIndices(nullptr), end(0), listTag(0),
      scenePart{ nullptr, nullptr, 0 }, deferred(kMemTempJobAlloc), prepareData(nullptr)
{
}
