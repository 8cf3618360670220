/*
 * Connects the event records to the event system and keeps the pointer record's press history.
 * Selection is not stored in a record: reads and writes go to the event system it was made with,
 * so these calls need a record that has one. Cameras are likewise found through the raycast module
 * on each request.
 */
#include "Scripts/UI/Events/EventInfo.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/UI/Events/EventSystem.h"

namespace TarvoUI
{
    Ref<InputModuleBase> BaseEventInfo::get_currentInputModule()
    {
        return m_EventSystem->get_currentInputModule();
    }

    Ref<TarvoEngine::GameObject> BaseEventInfo::get_selectedObject()
    {
        return m_EventSystem->get_currentSelected();
    }

    void BaseEventInfo::set_selectedObject(const Ref<TarvoEngine::GameObject>& value)
    {
        // The record passes itself along, so the selection change travels with the event that
        // caused it.
        m_EventSystem->SetSelected(value, RefTo(this));
    }

    void PointerEventInfo::Ctor(const Ref<EventSystem>& eventSystem)
    {
        m_EventSystem = eventSystem;
        hoveredObjects = New<List<Ref<TarvoEngine::GameObject>>>();
    }

    void PointerEventInfo::set_pressObject(const Ref<TarvoEngine::GameObject>& value)
    {
        if (pressObject == value)
            return;
        // Has to run before the assignment below, or the old press would be lost.
        lastPressObject = pressObject;
        pressObject = value;
    }

    Ref<TarvoEngine::Camera> PointerEventInfo::CameraOf(const RaycastResult& hit)
    {
        if (hit.module == nullptr)
            return nullptr;
        return hit.module->get_eventCamera();
    }

    Ref<String> PointerEventInfo::ToString()
    {
        // The ten slots are filled by position, so their order has to match the format text. Plain
        // values are turned into objects first, while references go in directly.
        Ref<Array<Ref<ScriptObject>>> items = Array<Ref<ScriptObject>>::New(10);
        items->Set(0, AsObject(position));
        items->Set(1, AsObject(delta));
        items->Set(2, AsObject(clickEligible));
        items->Set(3, enterObject);
        items->Set(4, pressObject);
        items->Set(5, lastPressObject);
        items->Set(6, dragObject);
        items->Set(7, AsObject(useDragThreshold));
        items->Set(8, pointerCurrentRaycast.ToString());
        items->Set(9, pointerPressRaycast.ToString());
        return Strings::Format(String::NewFromUTF8(UITexts::kPointerEventInfoFormat), items);
    }
}
