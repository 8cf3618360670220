#pragma once
// The records that travel with UI events: the abstract root with its used
// flag, the base record of an event system, the move record and the
// per-pointer record an input module keeps from frame to frame.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/UI/Events/EventEnums.h"
#include "Scripts/UI/Events/RaycastResult.h"

namespace TarvoUI
{
    class EventSystem;
    class InputModuleBase;

    class AbstractEventInfo : public ScriptObject
    {
        TARVO_CLASS_NAMED(AbstractEventInfo, ScriptObject, "AbstractEventInfo", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void Reset() { m_Used = false; }
        virtual void Use() { m_Used = true; }
        virtual bool get_used() { return m_Used; }

        bool m_Used = false;
    };

    class BaseEventInfo : public AbstractEventInfo
    {
        TARVO_CLASS_NAMED(BaseEventInfo, AbstractEventInfo, "BaseEventInfo", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor(const Ref<EventSystem>& eventSystem) { m_EventSystem = eventSystem; }
        // Records are made with their event system; this one lets the
        // derived records' constructors chain.
        void Ctor() {}

        Ref<InputModuleBase> get_currentInputModule();
        Ref<TarvoEngine::GameObject> get_selectedObject();
        // Changes the selection through the event system, with this record.
        void set_selectedObject(const Ref<TarvoEngine::GameObject>& value);

        Ref<EventSystem> m_EventSystem;
    };

    class AxisEventInfo : public BaseEventInfo
    {
        TARVO_CLASS_NAMED(AxisEventInfo, BaseEventInfo, "AxisEventInfo", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        TarvoEngine::Vector2 moveVector;
        MoveDirection moveDir = MoveDirection::None;
    };

    class PointerEventInfo : public BaseEventInfo
    {
        TARVO_CLASS_NAMED(PointerEventInfo, BaseEventInfo, "PointerEventInfo", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor(const Ref<EventSystem>& eventSystem);

        Ref<TarvoEngine::GameObject> get_pressObject() { return pressObject; }
        // The old press moves to lastPressObject, unless it is the same.
        void set_pressObject(const Ref<TarvoEngine::GameObject>& value);
        bool IsPointerMoving() const { return delta.get_sqrMagnitude() > 0; }
        bool IsScrolling() const { return scrollDelta.get_sqrMagnitude() > 0; }
        Ref<TarvoEngine::Camera> get_enterEventCamera() const { return CameraOf(pointerCurrentRaycast); }
        Ref<TarvoEngine::Camera> get_pressEventCamera() const { return CameraOf(pointerPressRaycast); }
        Ref<String> ToString();

        Ref<TarvoEngine::GameObject> enterObject;
        Ref<TarvoEngine::GameObject> pressObject;
        Ref<TarvoEngine::GameObject> lastPressObject;
        Ref<TarvoEngine::GameObject> rawPressObject;
        Ref<TarvoEngine::GameObject> dragObject;
        RaycastResult pointerCurrentRaycast;
        RaycastResult pointerPressRaycast;
        Ref<List<Ref<TarvoEngine::GameObject>>> hoveredObjects;
        bool clickEligible = false;
        int32_t pointerId = -1;
        TarvoEngine::Vector2 position;
        TarvoEngine::Vector2 delta;
        TarvoEngine::Vector2 pressPosition;
        TarvoEngine::Vector3 worldPosition;
        TarvoEngine::Vector3 worldNormal;
        float clickTime = 0;
        int32_t clickCount = 0;
        TarvoEngine::Vector2 scrollDelta;
        bool useDragThreshold = true;
        bool dragging = false;
        PointerButton button = PointerButton::Left;

    private:
        static Ref<TarvoEngine::Camera> CameraOf(const RaycastResult& hit);
    };
}
