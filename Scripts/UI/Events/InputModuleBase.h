#pragma once
// "TarvoUI.InputModuleBase": the abstract component every input module
// derives from. It joins the event system of its game object, gives it the
// per-frame hooks, and supplies the reused records, the move-direction
// rule, the first valid hit and the pointer's enter and exit bookkeeping.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/InputSource.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class EventSystem;

    class InputModuleBase : public UIComponent
    {
        TARVO_CLASS_NAMED(InputModuleBase, UIComponent, "InputModuleBase", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        virtual void Process() = 0;
        virtual Ref<AxisEventInfo> GetAxisEventInfo(float x, float y, float moveDeadZone);
        virtual Ref<BaseEventInfo> GetBaseEventInfo();
        virtual bool IsPointerOverObject(int32_t) { return false; }
        virtual bool ShouldActivate();
        virtual void Deactivate() {}
        virtual void Activate() {}
        virtual void Tick() {}
        virtual bool IsSupported() { return true; }

        // The override when one is set, else a plain InputSource of this game
        // object (added when there is none).
        Ref<InputSource> get_input();
        Ref<EventSystem> get_eventSystem() const { return m_EventSystem; }

        void OnEnable() override;
        void OnDisable() override;

        static RaycastResult FirstValidRaycast(const Ref<List<RaycastResult>>& candidates);
        static MoveDirection MoveDirectionOf(float x, float y);
        static MoveDirection MoveDirectionOf(float x, float y, float deadZone);
        static Ref<TarvoEngine::GameObject> CommonAncestor(const Ref<TarvoEngine::GameObject>& a, const Ref<TarvoEngine::GameObject>& b);
        void UpdateHoverState(const Ref<PointerEventInfo>& eventInfo, const Ref<TarvoEngine::GameObject>& newEnterTarget);

        Ref<List<RaycastResult>> m_RaycastCache;
        Ref<AxisEventInfo> m_AxisEventInfo;
        Ref<EventSystem> m_EventSystem;
        Ref<BaseEventInfo> m_BaseEventInfo;
        Ref<InputSource> m_InputOverride;
        Ref<InputSource> m_DefaultInput;
    };
}
