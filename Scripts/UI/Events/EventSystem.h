#pragma once
// "TarvoUI.EventSystem": drives UI input in a scene. It keeps the input
// modules of its game object and picks the active one, owns the selection,
// holds the settings the modules read and runs the raycast pass that orders
// every active raycaster's hits.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class InputModuleBase;

    class EventSystem : public UIComponent
    {
        TARVO_CLASS_NAMED(EventSystem, UIComponent, "EventSystem", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        static Ref<EventSystem> get_current();
        static void set_current(const Ref<EventSystem>& value);

        bool get_sendNavigationEvents() const { return m_SendNavigationEvents; }
        void set_sendNavigationEvents(bool value) { m_SendNavigationEvents = value; }
        int32_t get_dragThreshold() const { return m_DragThreshold; }
        void set_dragThreshold(int32_t value) { m_DragThreshold = value; }
        Ref<InputModuleBase> get_currentInputModule() const { return m_CurrentInputModule; }
        Ref<TarvoEngine::GameObject> get_firstSelected() const { return m_FirstSelected; }
        void set_firstSelected(const Ref<TarvoEngine::GameObject>& value) { m_FirstSelected = value; }
        Ref<TarvoEngine::GameObject> get_currentSelected() const { return m_CurrentSelected; }
        // No longer kept: always none.
        Ref<TarvoEngine::GameObject> get_lastSelected() const { return nullptr; }
        bool get_isPaused() const { return m_Paused; }
        bool get_selectionInProgress() const { return m_SelectionInProgress; }

        void UpdateModules();
        void SetSelected(const Ref<TarvoEngine::GameObject>& selected, const Ref<BaseEventInfo>& eventInfo);
        void SetSelected(const Ref<TarvoEngine::GameObject>& selected);
        // The game's name for SetSelected.
        void SetSelectedGameObject(const Ref<TarvoEngine::GameObject>& selected) { SetSelected(selected); }
        void RaycastAll(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& raycastResults);
        // Negative when lhs comes first.
        static int32_t CompareRaycastResults(RaycastResult lhs, RaycastResult rhs);
        bool IsPointerOverObject();
        bool IsPointerOverObject(int32_t pointerId);
        // The game's name for IsPointerOverObject.
        bool IsPointerOverGameObject() { return IsPointerOverObject(); }

        void OnEnable() override;
        void OnDisable() override;
        void OnApplicationFocus(bool hasFocus) { m_Paused = !hasFocus; }
        void Update();
        Ref<String> ToString();

        Ref<List<Ref<InputModuleBase>>> m_InputModules;
        Ref<InputModuleBase> m_CurrentInputModule;
        Ref<TarvoEngine::GameObject> m_FirstSelected;
        bool m_SendNavigationEvents = true;
        int32_t m_DragThreshold = 5;
        Ref<TarvoEngine::GameObject> m_CurrentSelected;
        bool m_Paused = false;
        bool m_SelectionInProgress = false;
        Ref<BaseEventInfo> m_SelectionEventInfo;

    private:
        void TickModules();
        void ChangeInputModule(const Ref<InputModuleBase>& module);
    };
}
