#pragma once
// "TarvoUI.CanvasGraphicRegistry": the enabled graphics of each canvas, in
// registration order, which the graphic raycaster reads. A canvas whose
// last graphic leaves loses its entry.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Events/OrderedSet.h"

namespace TarvoUI
{
    class Graphic;

    class CanvasGraphicRegistry : public ScriptObject
    {
        TARVO_CLASS_NAMED(CanvasGraphicRegistry, ScriptObject, "CanvasGraphicRegistry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        using GraphicSet = OrderedSet<Ref<Graphic>>;

        void Ctor() { m_Graphics = New<Dictionary<Ref<TarvoEngine::Canvas>, Ref<GraphicSet>>>(); }

        static Ref<CanvasGraphicRegistry> get_instance();
        // A missing canvas is ignored by both.
        static void RegisterGraphicForCanvas(const Ref<TarvoEngine::Canvas>& c, const Ref<Graphic>& graphic);
        static void UnregisterGraphicForCanvas(const Ref<TarvoEngine::Canvas>& c, const Ref<Graphic>& graphic);
        // The canvas's own set, read only; one shared empty set for a canvas
        // without graphics.
        static Ref<GraphicSet> GetGraphicsForCanvas(const Ref<TarvoEngine::Canvas>& canvas);

        Ref<Dictionary<Ref<TarvoEngine::Canvas>, Ref<GraphicSet>>> m_Graphics;

    private:
        static inline StaticRef<CanvasGraphicRegistry> s_Instance;
        static inline StaticRef<GraphicSet> s_EmptyList;
    };
}
