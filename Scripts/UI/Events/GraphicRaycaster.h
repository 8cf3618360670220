#pragma once
// "TarvoUI.GraphicRaycaster": the raycaster of a canvas's graphics. It takes
// the pointer to the canvas's display and camera, lets 3D or 2D colliders in
// front of the canvas block it as configured, and reports every
// raycast-target graphic under the point, the topmost (greatest depth)
// first.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Events/RaycasterBase.h"

namespace TarvoUI
{
    class Graphic;

    enum class BlockingKind : int32_t
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3
    };

    class GraphicRaycaster : public RaycasterBase
    {
        TARVO_CLASS_NAMED(GraphicRaycaster, RaycasterBase, "GraphicRaycaster", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        bool get_ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
        void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
        BlockingKind get_blockingObjects() const { return m_BlockingObjects; }
        void set_blockingObjects(BlockingKind value) { m_BlockingObjects = value; }

        Ref<TarvoEngine::Canvas> get_canvas();
        // Overlay canvases only: their sorting order, their root's render order.
        int32_t get_sortOrderPriority() override;
        int32_t get_renderOrderPriority() override;
        // None for an overlay canvas and for a camera-plane canvas without
        // its camera; else the canvas's camera or the main one.
        Ref<TarvoEngine::Camera> get_eventCamera() override;
        void Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList) override;
        // The registered graphics of the canvas under the point, greatest
        // depth first; equal depths keep their registry order.
        static void RaycastGraphics(const Ref<TarvoEngine::Canvas>& canvas, const Ref<TarvoEngine::Camera>& eventCamera, TarvoEngine::Vector2 pointerPosition,
            const Ref<List<Ref<Graphic>>>& results);

        bool m_IgnoreReversedGraphics = true;
        BlockingKind m_BlockingObjects = BlockingKind::None;
        TarvoEngine::LayerMask m_BlockingMask{ -1 };
        Ref<TarvoEngine::Canvas> m_Canvas;
        Ref<List<Ref<Graphic>>> m_RaycastResults;

    private:
        // How far the nearest blocking collider is along the ray.
        float BlockingDistance(const Ref<TarvoEngine::Camera>& eventCamera, const TarvoEngine::Ray& ray);

        static inline StaticRef<List<Ref<Graphic>>> s_SortedGraphics;
    };
}
