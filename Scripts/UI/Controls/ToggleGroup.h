#pragma once
// "TarvoUI.ToggleGroup": keeps the toggles registered with it mutually
// exclusive. Turning one on turns the others off, and unless the group
// allows it the last one on cannot be turned off. Toggles register
// themselves; the group never looks for them.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class Toggle;

    class ToggleGroup : public UIComponent
    {
        TARVO_CLASS_NAMED(ToggleGroup, UIComponent, "ToggleGroup", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        bool get_allowAllOff() const { return m_AllowAllOff; }
        void set_allowAllOff(bool value) { m_AllowAllOff = value; }

        void RegisterToggle(const Ref<Toggle>& toggle);
        void UnregisterToggle(const Ref<Toggle>& toggle);
        // Raises the argument error naming the toggle and the group when
        // the toggle is missing or not registered here.
        void EnsureMember(const Ref<Toggle>& toggle);
        // Turns every other registered toggle off.
        void OnToggleTurnedOn(const Ref<Toggle>& toggle);
        bool AnyOn();
        // The registered toggles that are on, found as the caller iterates.
        Ref<IEnumerator> OnToggles();
        // Every toggle off, each raising its event, whatever allowAllOff.
        void TurnAllOff();

        bool m_AllowAllOff = false;
        Ref<List<Ref<Toggle>>> m_Toggles;
    };
}
