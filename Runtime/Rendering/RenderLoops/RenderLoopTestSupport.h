#pragma once
// Test support for the render loops: a context over a scene snapshot whose
// node queue the cases fill node by node, and material records.
#include <cstring>
#include <vector>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"

// Material records released with the scope.
class RenderLoopTestMaterials
{
public:
    ~RenderLoopTestMaterials()
    {
        for (SharedMaterialData* material : m_Materials)
            material->Release(kMemMaterial);
    }
    SharedMaterialData* Make(Shader* shader)
    {
        SharedMaterialData* material = SharedMaterialData::Create();
        material->m_Shader = shader;
        m_Materials.push_back(material);
        return material;
    }

private:
    std::vector<SharedMaterialData*> m_Materials;
};

// A context holding a fresh scene; nodes are appended to its queue.
class RenderLoopTestScene
{
public:
    RenderLoopTestScene()
    {
        void* memory = MallocWithLabel(sizeof(SharedRendererScene), 16, kMemTempJobAlloc);
        scene = new (memory) SharedRendererScene(kMemTempJobAlloc);
        context = RenderLoopContext::Create();
        context->scene = scene;
        context->nodeQueue = &scene->nodeQueue;
        context->commandBufferNodeQueue = &scene->commandBufferNodeQueue;
        m_Cursor = PageAllocationCursor(scene->nodeQueue.GetAllocator());
    }
    ~RenderLoopTestScene() { context->Release(); }
    RenderLoopTestScene(const RenderLoopTestScene&) = delete;
    RenderLoopTestScene& operator=(const RenderLoopTestScene&) = delete;

    struct Slot
    {
        SharedMaterialData* material;
        int32_t customQueue;
    };
    // A renderer node at centre with the slots (one reference taken on each
    // material); the node's index.
    uint32_t AddNode(const Vector3f& centre, const std::vector<Slot>& slots)
    {
        RenderNode node{};
        node.transform.worldMatrix.SetIdentity();
        node.transform.worldBounds = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        node.data.sortingKey = kDefaultSortingKey;
        node.data.sortingGroupSlot = kSortingGroupNone;
        node.data.lightmapIndex = 0xFFFF;
        node.data.dynamicLightmapIndex = 0xFFFF;
        node.proxyVolumeIndex = 0xFFFF;
        node.materialCount = int32_t(slots.size());
        if (!slots.empty())
        {
            node.materials = static_cast<RenderNodeMaterial*>(m_Cursor.Allocate(uint32_t(slots.size() * sizeof(RenderNodeMaterial))));
            for (size_t i = 0; i < slots.size(); ++i)
            {
                if (slots[i].material != nullptr)
                    slots[i].material->Retain();
                node.materials[i] = RenderNodeMaterial{ slots[i].material, slots[i].customQueue };
            }
        }
        dynamic_array<RenderNode>& nodes = scene->nodeQueue.GetNodeArrayInternal();
        nodes.push_back(node);
        scene->nodeQueue.SetPreparedCountInternal(int32_t(nodes.size()));
        return uint32_t(nodes.size() - 1);
    }
    // A render-queue callback node after the regular ones.
    void AddQueueCallbackNode(int32_t queue, RenderQueueNodeCallback callback)
    {
        RenderNode node{};
        node.nodeKind = kRenderNodeQueueCallback;
        node.layer = queue;
        node.queueCallback = callback;
        scene->nodeQueue.GetNodeArrayInternal().push_back(node);
    }
    RenderNode& Node(uint32_t index) { return scene->nodeQueue.GetNodes()[index]; }

    SharedRendererScene* scene;
    RenderLoopContext* context;

private:
    PageAllocationCursor m_Cursor;
};
