/*
 * Runs a frame of UI input for the one system that is current, changes the selection and puts
 * raycast hits in order. Update ticks the listed modules, settles which one is active, and lets it
 * process only in a frame that brought no change. The systems share a static current reference:
 * OnEnable claims it when it is empty, OnDisable gives it up, and Update returns at once in a
 * system that does not hold it. Both SetSelected overloads end in one guarded path that sends
 * deselect before select.
 */
#include "Scripts/UI/Events/EventSystem.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/UI/Events/EventDispatch.h"
#include "Scripts/UI/Events/InputModuleBase.h"
#include "Scripts/UI/Events/RaycasterBase.h"

namespace TarvoUI
{
    namespace
    {
        StaticRef<EventSystem> s_Current;

        // The greater value first.
        int32_t GreaterFirst(int32_t lhs, int32_t rhs) { return lhs > rhs ? -1 : 1; }
    }

    void EventSystem::Ctor()
    {
        // UpdateModules clears and refills this same list, and Update reads it without a null
        // check, so it has to exist before either runs.
        m_InputModules = New<List<Ref<InputModuleBase>>>();
    }

    Ref<EventSystem> EventSystem::get_current() { return s_Current.Get(); }
    void EventSystem::set_current(const Ref<EventSystem>& value) { s_Current = value; }

    // Keeps the order GetComponents gives, which matters because Update takes the first module
    // that qualifies. The active module is left as it is, even when it drops out of the list.
    void EventSystem::UpdateModules()
    {
        m_InputModules->Clear();
        get_gameObject()->GetComponents<InputModuleBase>(m_InputModules);
        // Runs backwards because RemoveAt moves later items down. Removing index 1 of three puts
        // the old item 2 at index 1, and the next step is 0, so nothing is skipped.
        for (int32_t i = m_InputModules->get_Count() - 1; i >= 0; --i)
        {
            Ref<InputModuleBase> module = m_InputModules->get_Item(i);
            if (module == nullptr || !module->IsActive())
                m_InputModules->RemoveAt(i);
        }
    }

    void EventSystem::SetSelected(const Ref<TarvoEngine::GameObject>& selected, const Ref<BaseEventInfo>& eventInfo)
    {
        // A receiver can call back into here while its event is being sent. That nested request is
        // logged and dropped, not queued, so the outer change ends with its own target.
        if (m_SelectionInProgress)
        {
            TarvoEngine::Debug::LogError(Strings::Format(String::NewFromUTF8(UITexts::kSelectionInProgress), selected));
            return;
        }
        m_SelectionInProgress = true;
        if (selected == m_CurrentSelected)
        {
            m_SelectionInProgress = false;
            return;
        }
        // Deselect goes out while m_CurrentSelected still holds the old object, select after it
        // holds the new one. Going from A to B, A's receivers still read A and B's receivers read
        // B. A null selection is a valid target and leaves nothing selected.
        EventDispatch::Dispatch<IDeselectReceiver>(m_CurrentSelected, eventInfo, EventDispatch::get_deselectCall());
        m_CurrentSelected = selected;
        EventDispatch::Dispatch<ISelectReceiver>(m_CurrentSelected, eventInfo, EventDispatch::get_selectCall());
        m_SelectionInProgress = false;
    }

    void EventSystem::SetSelected(const Ref<TarvoEngine::GameObject>& selected)
    {
        // Built on first use and then sent again for later selections, so receivers get the same
        // object each time. It carries this system, through which a receiver can reach
        // SetSelected.
        if (m_SelectionEventInfo.IsNull())
            m_SelectionEventInfo = New<BaseEventInfo>(RefTo(this));
        SetSelected(selected, m_SelectionEventInfo);
    }

    void EventSystem::RaycastAll(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& raycastResults)
    {
        // The list belongs to the caller and is emptied, filled and sorted in place; earlier
        // contents are lost.
        raycastResults->Clear();
        Ref<List<Ref<RaycasterBase>>> raycasters = RaycasterRegistry::GetRaycasters();
        for (int32_t i = 0; i < raycasters->get_Count(); ++i)
        {
            Ref<RaycasterBase> raycaster = raycasters->get_Item(i);
            if (raycaster != nullptr && raycaster->IsActive())
                raycaster->Raycast(eventInfo, raycastResults);
        }
        // The comparison is made once and kept for later calls, so a raycast does not build a new
        // one each time.
        static StaticRef<Comparison<RaycastResult>> s_Comparer;
        if (s_Comparer.Get() == nullptr)
            s_Comparer = Comparison<RaycastResult>::FromFunction(&EventSystem::CompareRaycastResults);
        raycastResults->Sort(s_Comparer.Get());
    }

    // Each rule decides only when its two values differ; a tie falls through to the next. The
    // rules on cameras and priorities compare raycasters, so two hits of the same raycaster start
    // at the sorting layer.
    int32_t EventSystem::CompareRaycastResults(RaycastResult lhs, RaycastResult rhs)
    {
        if (lhs.module != rhs.module)
        {
            Ref<TarvoEngine::Camera> lhsCamera = lhs.module->get_eventCamera();
            Ref<TarvoEngine::Camera> rhsCamera = rhs.module->get_eventCamera();
            // Depth counts only when both raycasters have a camera: 1 comes before 0. With a
            // camera missing on either side, the priorities below decide.
            if (lhsCamera != nullptr && rhsCamera != nullptr && lhsCamera->get_depth() != rhsCamera->get_depth())
                return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
            if (lhs.module->get_sortOrderPriority() != rhs.module->get_sortOrderPriority())
                return GreaterFirst(lhs.module->get_sortOrderPriority(), rhs.module->get_sortOrderPriority());
            if (lhs.module->get_renderOrderPriority() != rhs.module->get_renderOrderPriority())
                return GreaterFirst(lhs.module->get_renderOrderPriority(), rhs.module->get_renderOrderPriority());
        }
        // Identifiers say nothing about layer order, so they are turned into layer values first.
        // Different identifiers with equal values go on to the sorting order.
        if (lhs.sortingLayer != rhs.sortingLayer)
        {
            const int32_t lhsValue = TarvoEngine::SortingLayer::GetLayerValueFromID(lhs.sortingLayer);
            const int32_t rhsValue = TarvoEngine::SortingLayer::GetLayerValueFromID(rhs.sortingLayer);
            if (lhsValue != rhsValue)
                return GreaterFirst(lhsValue, rhsValue);
        }
        if (lhs.sortingOrder != rhs.sortingOrder)
            return GreaterFirst(lhs.sortingOrder, rhs.sortingOrder);
        if (lhs.depth != rhs.depth)
            return GreaterFirst(lhs.depth, rhs.depth);
        // Here the smaller value wins, unlike the integer ranks above: distance 1 comes before 2.
        if (lhs.distance != rhs.distance)
            return lhs.distance < rhs.distance ? -1 : 1;
        return lhs.index < rhs.index ? -1 : (lhs.index > rhs.index ? 1 : 0);
    }

    bool EventSystem::IsPointerOverObject()
    {
        return IsPointerOverObject(-1);
    }

    bool EventSystem::IsPointerOverObject(int32_t pointerId)
    {
        if (m_CurrentInputModule == nullptr)
            return false;
        return m_CurrentInputModule->IsPointerOverObject(pointerId);
    }

    void EventSystem::OnEnable()
    {
        UIComponent::OnEnable();
        // An already enabled current system keeps its place; a later one stays idle.
        if (s_Current.Get() == nullptr)
            s_Current = RefTo(this);
    }

    void EventSystem::OnDisable()
    {
        if (m_CurrentInputModule != nullptr)
        {
            m_CurrentInputModule->Deactivate();
            m_CurrentInputModule = nullptr;
        }
        // Cleared only by the holder, so disabling an idle system leaves the current one in
        // charge. No other system is put in its place here.
        if (s_Current.Get() == RefTo(this))
            s_Current = nullptr;
        UIComponent::OnDisable();
    }

    // Ticks the inactive modules too, before Update asks which of them wants to be active.
    void EventSystem::TickModules()
    {
        for (int32_t i = 0; i < m_InputModules->get_Count(); ++i)
        {
            Ref<InputModuleBase> module = m_InputModules->get_Item(i);
            if (module != nullptr)
                module->Tick();
        }
    }

    // The old module is deactivated before the new one is activated. The field changes last, so
    // during both calls get_currentInputModule still returns the old module.
    void EventSystem::ChangeInputModule(const Ref<InputModuleBase>& module)
    {
        if (module == m_CurrentInputModule)
            return;
        if (m_CurrentInputModule != nullptr)
            m_CurrentInputModule->Deactivate();
        if (module != nullptr)
            module->Activate();
        m_CurrentInputModule = module;
    }

    void EventSystem::Update()
    {
        if (s_Current.Get() != RefTo(this))
            return;
        TickModules();
        bool changedModule = false;
        const int32_t count = m_InputModules->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<InputModuleBase> module = m_InputModules->get_Item(i);
            // The first supported module that asks wins, and the break applies even when it is
            // already current, so a later module that also asks cannot displace it.
            if (module->IsSupported() && module->ShouldActivate())
            {
                if (module != m_CurrentInputModule)
                {
                    ChangeInputModule(module);
                    changedModule = true;
                }
                break;
            }
        }
        // Reached with no current module only: the first supported one is taken although it did
        // not ask. A current module that stops asking therefore stays until another asks.
        if (m_CurrentInputModule == nullptr)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<InputModuleBase> module = m_InputModules->get_Item(i);
                if (module->IsSupported())
                {
                    ChangeInputModule(module);
                    changedModule = true;
                    break;
                }
            }
        }
        // A newly activated module waits until the next Update for its first Process.
        if (!changedModule && m_CurrentInputModule != nullptr)
            m_CurrentInputModule->Process();
    }

    Ref<String> EventSystem::ToString()
    {
        Ref<String> module = m_CurrentInputModule != nullptr ? m_CurrentInputModule->ToString() : String::NewFromUTF8(UITexts::kNoInputModule);
        return Strings::Format(String::NewFromUTF8(UITexts::kEventSystemFormat), m_CurrentSelected, module);
    }
}
