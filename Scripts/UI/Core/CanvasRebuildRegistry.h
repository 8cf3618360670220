#pragma once
// "TarvoUI.CanvasRebuildRegistry": the queues in which UI elements wait for
// their layout or graphics to be rebuilt. Once per rendered frame, from the
// canvases' will-render event, it runs the three layout stages over the
// layout queue (roots first), the clip providers' pass, and the two graphic
// stages over the graphic queue.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/UI/Events/OrderedSet.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    enum class RebuildStage : int32_t
    {
        Prelayout = 0,
        Layout = 1,
        PostLayout = 2,
        PreRender = 3,
        LatePreRender = 4
    };

    // An element queued in the registry.
    class ICanvasRebuildable
    {
        TARVO_INTERFACE_NAMED(ICanvasRebuildable, "ICanvasRebuildable", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void Rebuild(RebuildStage executing) = 0;
        virtual Ref<TarvoEngine::Transform> get_transform() = 0;
        // The layout stages are over, or the element left the layout queue.
        virtual void LayoutComplete() = 0;
        // The graphic stages are over, or the element left the graphic queue.
        virtual void GraphicUpdateComplete() = 0;
        // Dropped without a rebuild.
        virtual bool IsDestroyed() = 0;
    };

    class CanvasRebuildRegistry : public ScriptObject
    {
        TARVO_CLASS_NAMED(CanvasRebuildRegistry, ScriptObject, "CanvasRebuildRegistry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        using Queue = OrderedSet<Ref<ICanvasRebuildable>>;

        // Made on first use; it then listens to the canvases' will-render
        // event for good.
        static Ref<CanvasRebuildRegistry> get_instance();

        static void RegisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element) { TryRegisterForLayoutRebuild(element); }
        // False when the element is already queued.
        static bool TryRegisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element);
        static void RegisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element) { TryRegisterForGraphicRebuild(element); }
        // Refused, with an error, while the graphic stages run.
        static bool TryRegisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element);
        // Each side completes and drops the element, or, while its own
        // stages run, only logs.
        static void UnregisterForRebuild(const Ref<ICanvasRebuildable>& element);
        static bool IsRebuildingLayout() { return get_instance()->m_PerformingLayoutUpdate; }
        static bool IsRebuildingGraphics() { return get_instance()->m_PerformingGraphicUpdate; }

        // The frame's pass.
        void PerformUpdate();

        // An engine object counts only while it is alive.
        static bool ObjectValidForUpdate(const Ref<ICanvasRebuildable>& element);
        // The number of ancestors; 0 without a transform.
        static int32_t ParentCount(const Ref<TarvoEngine::Transform>& child);
        static int32_t SortLayoutList(Ref<ICanvasRebuildable> x, Ref<ICanvasRebuildable> y);

        void Ctor();

        bool m_PerformingLayoutUpdate = false;
        bool m_PerformingGraphicUpdate = false;
        Ref<Queue> m_LayoutQueue;
        Ref<Queue> m_GraphicQueue;

    private:
        bool InternalRegisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element);
        bool InternalRegisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element);
        void InternalUnregisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element);
        void InternalUnregisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element);
        using Completion = void (ICanvasRebuildable::*)();
        // Each side: refused while its stages run, else completion and removal.
        void UnregisterFrom(const Ref<Queue>& queue, bool performing, Completion complete, const Ref<ICanvasRebuildable>& element);
        // Null entries leave; destroyed ones leave with their completion.
        static void CleanInvalidItems(const Ref<Queue>& queue, Completion complete);
        void RunStages(const Ref<Queue>& queue, RebuildStage first, RebuildStage last);
        static void LogRefused(const char* format, const Ref<ICanvasRebuildable>& element);

        static inline StaticRef<CanvasRebuildRegistry> s_Instance;
        static inline StaticRef<Comparison<Ref<ICanvasRebuildable>>> s_SortLayoutFunction;
    };
}
