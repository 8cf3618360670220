/*
 * Keeps the ordered root list and, for each canvas, the set of renderers waiting for a sync,
 * behind one shared instance. Canvases enter and leave the list as their parents change, and
 * SortRootCanvases gives it its full order. Everything is held by raw pointer without ownership,
 * so canvases and renderers must be taken out before they are destroyed.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
    namespace
    {
        CanvasManager* s_CanvasManager = nullptr;

        // The farther CameraPlane canvas comes first, so distance 100 precedes 10, while Overlay
        // order 1 precedes 5. The instance ID settles ties because std::sort promises no order
        // among equals.
        bool ComesBefore(const Canvas* a, const Canvas* b)
        {
            const CanvasRenderMode modeA = a->GetRenderMode();
            const CanvasRenderMode modeB = b->GetRenderMode();
            if (modeA != modeB)
                return modeA < modeB;
            if (modeA == kCanvasCameraPlane && a->GetPlaneDistance() != b->GetPlaneDistance())
                return a->GetPlaneDistance() > b->GetPlaneDistance();
            if (modeA == kCanvasOverlay && a->GetSortingOrder() != b->GetSortingOrder())
                return a->GetSortingOrder() < b->GetSortingOrder();
            return a->GetInstanceID() < b->GetInstanceID();
        }
    }

    void CanvasManager::AddRootCanvas(Canvas& canvas)
    {
        if (std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas) != m_RootCanvases.end())
            return;
        if (canvas.GetRenderMode() != kCanvasOverlay)
        {
            m_RootCanvases.push_back(&canvas);
            return;
        }
        const int16_t order = canvas.GetSortingOrder();
        // With orders 0, 2 and 5 listed, a new 2 lands just before the 5.
        auto place = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(), [order](const Canvas* listed) { return listed->GetSortingOrder() > order; });
        m_RootCanvases.insert(place, &canvas);
    }

    void CanvasManager::RemoveRootCanvas(Canvas& canvas)
    {
        auto it = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
        if (it != m_RootCanvases.end())
            m_RootCanvases.erase(it);
        ForgetDirtyRenderers(canvas);
    }

    void CanvasManager::SortRootCanvases()
    {
        std::sort(m_RootCanvases.begin(), m_RootCanvases.end(), &ComesBefore);
    }

    // The index holds until the list next changes. With three roots, an absent canvas gets 3, one
    // past the last.
    int32_t CanvasManager::GetRenderOrder(const Canvas& canvas) const
    {
        auto it = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
        return static_cast<int32_t>(it - m_RootCanvases.begin());
    }

    void CanvasManager::MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer)
    {
        if (canvas == nullptr || canvas->GetGameObject() == nullptr || !canvas->GetGameObject()->IsActive())
            return;
        // The index operator creates the canvas's set on first use, and the set absorbs repeated
        // marks of one renderer.
        m_DirtyRenderers[canvas].insert(&renderer);
    }

    // Takes out one renderer but keeps the canvas's set, even if empty; ForgetDirtyRenderers drops
    // the whole entry.
    void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
    {
        if (canvas == nullptr)
            return;
        auto it = m_DirtyRenderers.find(canvas);
        if (it != m_DirtyRenderers.end())
            it->second.erase(&renderer);
    }

    void CanvasManager::ForgetDirtyRenderers(Canvas& canvas) { m_DirtyRenderers.erase(&canvas); }

    CanvasManager* GetCanvasManager() { return s_CanvasManager; }

    // Creating twice keeps the first instance, and destroying twice does nothing, since the
    // pointer is nulled after the delete.
    void CreateCanvasManager()
    {
        if (s_CanvasManager == nullptr)
            s_CanvasManager = NewWithLabel<CanvasManager>(kMemManager);
    }

    void DestroyCanvasManager()
    {
        if (s_CanvasManager == nullptr)
            return;
        s_CanvasManager->GetDirtyRenderers().clear();
        DeleteWithLabel(s_CanvasManager, kMemManager);
        s_CanvasManager = nullptr;
    }
}
