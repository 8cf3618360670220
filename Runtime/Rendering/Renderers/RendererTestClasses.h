#pragma once
// A concrete renderer for the renderer tests (class ID 90400, base Renderer,
// renderer type 8), registered from the camera test executable's
// RegisterTestClasses. It counts the visibility messages it hears and the
// times the update table recomputes its transform data.
#include <atomic>
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"

class TarvoTestRenderer : public Renderer
{
public:
    static constexpr uint32_t kType = kRendererTypeLastComponent;

    TarvoTestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kType, label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    void SetLocalBounds(const AABB& bounds) { m_TransformInfo.localBounds = bounds; }
    uint32_t GetMessageMask() const override { return Renderer::GetMessageMask() | messageMask; }

    // Message bits the test renderer wants for its GameObject.
    uint32_t messageMask = 0;
    // The draw callback its nodes get (none by default).
    RenderNodeDrawCallback nodeDrawCallback = nullptr;

    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override
    {
        const int32_t index = Renderer::AppendRenderNode(nodes, record);
        if (index != -1)
            nodes[index].drawCallback = nodeDrawCallback;
        return index;
    }

    int32_t becameVisibleMessages = 0;
    int32_t becameInvisibleMessages = 0;
    std::atomic<int32_t> recomputations{ 0 };

    // The update-table functions of the type: world matrix, transform type
    // and world bounds from the Transform, the scene bounds written through
    // the job data.
    static RendererUpdateJobData* CreateBatch(RendererScene& scene, MemoryLabel label);
    static RendererUpdateJobData* CreateSingle(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label);
    static void Finish(RendererUpdateJobData* data, MemoryLabel label);
    static void Job(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

private:
    friend void RegisterRendererTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterRendererTestClasses();
