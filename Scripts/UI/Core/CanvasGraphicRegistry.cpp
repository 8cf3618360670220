/*
 * Files graphics under their canvas in a dictionary held by one lazily made instance. Registering
 * creates a canvas's set on demand, unregistering drops an emptied set, and lookups return the
 * live set rather than a copy.
 */
#include "Scripts/UI/Core/CanvasGraphicRegistry.h"

#include "Scripts/UI/Core/Graphic.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    Ref<CanvasGraphicRegistry> CanvasGraphicRegistry::get_instance()
    {
        if (s_Instance.Get().IsNull())
            s_Instance = New<CanvasGraphicRegistry>();
        return s_Instance.Get();
    }

    void CanvasGraphicRegistry::RegisterGraphicForCanvas(const Ref<TE::Canvas>& c, const Ref<Graphic>& graphic)
    {
        if (c == nullptr)
            return;
        Ref<Dictionary<Ref<TE::Canvas>, Ref<GraphicSet>>> graphics = get_instance()->m_Graphics;
        Ref<GraphicSet> set;
        if (graphics->TryGetValue(c, set))
        {
            // A graphic registered twice for one canvas is still held once.
            set->AddUnique(graphic);
            return;
        }
        set = New<GraphicSet>();
        set->Add(graphic);
        graphics->Add(c, set);
    }

    void CanvasGraphicRegistry::UnregisterGraphicForCanvas(const Ref<TE::Canvas>& c, const Ref<Graphic>& graphic)
    {
        if (c == nullptr)
            return;
        Ref<Dictionary<Ref<TE::Canvas>, Ref<GraphicSet>>> graphics = get_instance()->m_Graphics;
        Ref<GraphicSet> set;
        if (!graphics->TryGetValue(c, set))
            return;
        set->Remove(graphic);
        // A later registration builds a new set, so a caller still holding this one will not see
        // it grow.
        if (set->get_Count() == 0)
            graphics->Remove(c);
    }

    Ref<CanvasGraphicRegistry::GraphicSet> CanvasGraphicRegistry::GetGraphicsForCanvas(const Ref<TE::Canvas>& canvas)
    {
        Ref<GraphicSet> set;
        if (!canvas.IsNull() && get_instance()->m_Graphics->TryGetValue(canvas, set))
            return set;
        // Shared by every canvas without an entry, so adding to it would show the same graphics
        // for all of them.
        if (s_EmptyList.Get().IsNull())
            s_EmptyList = New<GraphicSet>();
        return s_EmptyList.Get();
    }
}
