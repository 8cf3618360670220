/*
 * Collects elements that ask for a layout or graphic rebuild and works through them in one pass,
 * PerformUpdate, called by the canvas render event. Requests go through static methods to a single
 * instance with one duplicate-free queue per kind of work. Two flags mark which queue is being
 * processed and decide whether a request is accepted or only logged. Each queue is emptied at the
 * end of its half of the pass.
 */
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Core/ClipProviderRegistry.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    // The queues are made before subscribing, because PerformUpdate uses both without a null
    // check.
    void CanvasRebuildRegistry::Ctor()
    {
        m_LayoutQueue = New<Queue>();
        m_GraphicQueue = New<Queue>();
        TE::Canvas::add_canvasRenderEvent(TE::Canvas::CanvasRenderEventHandler::Bind<&CanvasRebuildRegistry::PerformUpdate>(RefTo(this)));
    }

    Ref<CanvasRebuildRegistry> CanvasRebuildRegistry::get_instance()
    {
        if (s_Instance.Get().IsNull())
            s_Instance = New<CanvasRebuildRegistry>();
        return s_Instance.Get();
    }

    bool CanvasRebuildRegistry::TryRegisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element)
    {
        return get_instance()->InternalRegisterForLayoutRebuild(element);
    }

    bool CanvasRebuildRegistry::TryRegisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element)
    {
        return get_instance()->InternalRegisterForGraphicRebuild(element);
    }

    // The two sides decide separately: during the layout stages the layout side is refused, yet
    // the element still leaves the graphic queue.
    void CanvasRebuildRegistry::UnregisterForRebuild(const Ref<ICanvasRebuildable>& element)
    {
        Ref<CanvasRebuildRegistry> registry = get_instance();
        registry->InternalUnregisterForLayoutRebuild(element);
        registry->InternalUnregisterForGraphicRebuild(element);
    }

    // Accepted even while layout runs. An element added during stage 1 gets stages 1 and 2 but has
    // missed stage 0, and it stands at the end, outside the sorted order.
    bool CanvasRebuildRegistry::InternalRegisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element)
    {
        return m_LayoutQueue->AddUnique(element);
    }

    bool CanvasRebuildRegistry::InternalRegisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element)
    {
        if (m_PerformingGraphicUpdate)
        {
            LogRefused(UITexts::kGraphicRebuildDuringGraphicUpdate, element);
            return false;
        }
        return m_GraphicQueue->AddUnique(element);
    }

    void CanvasRebuildRegistry::InternalUnregisterForLayoutRebuild(const Ref<ICanvasRebuildable>& element)
    {
        UnregisterFrom(m_LayoutQueue, m_PerformingLayoutUpdate, &ICanvasRebuildable::LayoutComplete, element);
    }

    void CanvasRebuildRegistry::InternalUnregisterForGraphicRebuild(const Ref<ICanvasRebuildable>& element)
    {
        UnregisterFrom(m_GraphicQueue, m_PerformingGraphicUpdate, &ICanvasRebuildable::GraphicUpdateComplete, element);
    }

    // Removing an entry during the stages would disturb the index loop in RunStages, hence the
    // refusal. Otherwise the completion runs first, and it runs even for an element that was never
    // queued.
    void CanvasRebuildRegistry::UnregisterFrom(const Ref<Queue>& queue, bool performing, Completion complete, const Ref<ICanvasRebuildable>& element)
    {
        if (performing)
        {
            LogRefused(UITexts::kUnregisterDuringRebuild, element);
            return;
        }
        (element.operator->()->*complete)();
        queue->Remove(element);
    }

    void CanvasRebuildRegistry::LogRefused(const char* format, const Ref<ICanvasRebuildable>& element)
    {
        TE::Debug::LogError(Strings::Format(String::NewFromUTF8(format), element));
    }

    bool CanvasRebuildRegistry::ObjectValidForUpdate(const Ref<ICanvasRebuildable>& element)
    {
        if (element.IsNull())
            return false;
        Ref<TE::Object> object = As<TE::Object>(element);
        // An element that is not an engine object makes the cast yield null and counts as valid.
        // For an engine object, the comparison with nullptr also fails once it is destroyed, which
        // IsNull() alone does not detect.
        return object.IsNull() || object != nullptr;
    }

    int32_t CanvasRebuildRegistry::ParentCount(const Ref<TE::Transform>& child)
    {
        if (child == nullptr)
            return 0;
        int32_t count = 0;
        for (Ref<TE::Transform> parent = child->get_parent(); parent != nullptr; parent = parent->get_parent())
            ++count;
        return count;
    }

    // Sorts by depth, shallowest first: a root has 0 ancestors and its child 1, so comparing them
    // gives -1 and the root goes first.
    int32_t CanvasRebuildRegistry::SortLayoutList(Ref<ICanvasRebuildable> x, Ref<ICanvasRebuildable> y)
    {
        return ParentCount(x->get_transform()) - ParentCount(y->get_transform());
    }

    void CanvasRebuildRegistry::CleanInvalidItems(const Ref<Queue>& queue, Completion complete)
    {
        // Walking backwards keeps the indexes still to be visited correct after RemoveAt.
        for (int32_t i = queue->get_Count() - 1; i >= 0; --i)
        {
            Ref<ICanvasRebuildable> element = queue->get_Item(i);
            if (element.IsNull())
                queue->RemoveAt(i);
            else if (element->IsDestroyed())
            {
                // Removed before its completion is called, so the callback finds the element
                // already out of the queue. The local reference still holds it.
                queue->RemoveAt(i);
                (element.operator->()->*complete)();
            }
        }
    }

    // Every element finishes one stage before the next stage starts. Counting through the stages
    // relies on the consecutive values of RebuildStage: 0 to 2 for layout, 3 and 4 for graphics.
    void CanvasRebuildRegistry::RunStages(const Ref<Queue>& queue, RebuildStage first, RebuildStage last)
    {
        for (int32_t stage = int32_t(first); stage <= int32_t(last); ++stage)
        {
            // The count is read again each step: an element queued by a
            // rebuild runs in this stage too.
            for (int32_t i = 0; i < queue->get_Count(); ++i)
            {
                Ref<ICanvasRebuildable> element = queue->get_Item(i);
                // Checked again at each step, since an earlier rebuild may have destroyed this
                // element. It is skipped but stays queued.
                if (!ObjectValidForUpdate(element))
                    continue;
                try
                {
                    element->Rebuild(RebuildStage(stage));
                }
                catch (::Exception* exception)
                {
                    // One failing element does not stop the others, and it is itself tried again
                    // in the next stage.
                    HandledScriptException handled;
                    TE::Debug::LogExceptionWithContext(RefTo(exception), element->get_transform());
                }
            }
        }
    }

    void CanvasRebuildRegistry::PerformUpdate()
    {
        // Done before either flag is set, so completions may still change the queues. It also
        // removes the null entries that SortLayoutList would dereference.
        CleanInvalidItems(m_LayoutQueue, &ICanvasRebuildable::LayoutComplete);
        CleanInvalidItems(m_GraphicQueue, &ICanvasRebuildable::GraphicUpdateComplete);

        m_PerformingLayoutUpdate = true;
        if (s_SortLayoutFunction.Get().IsNull())
            s_SortLayoutFunction = Comparison<Ref<ICanvasRebuildable>>::FromFunction(&CanvasRebuildRegistry::SortLayoutList);
        m_LayoutQueue->Sort(s_SortLayoutFunction.Get());
        RunStages(m_LayoutQueue, RebuildStage::Prelayout, RebuildStage::PostLayout);
        // The flag is still set here, so a completion that unregisters an element is refused
        // instead of shifting this loop.
        for (int32_t i = 0; i < m_LayoutQueue->get_Count(); ++i)
            m_LayoutQueue->get_Item(i)->LayoutComplete();
        m_LayoutQueue->Clear();
        m_PerformingLayoutUpdate = false;

        // Runs with both flags clear, after layout has settled, so graphic rebuilds requested
        // while clipping still join this pass.
        ClipProviderRegistry::Cull();

        m_PerformingGraphicUpdate = true;
        RunStages(m_GraphicQueue, RebuildStage::PreRender, RebuildStage::LatePreRender);
        for (int32_t i = 0; i < m_GraphicQueue->get_Count(); ++i)
            m_GraphicQueue->get_Item(i)->GraphicUpdateComplete();
        m_GraphicQueue->Clear();
        m_PerformingGraphicUpdate = false;
    }
}
