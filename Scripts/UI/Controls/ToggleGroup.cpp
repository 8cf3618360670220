/*
 * Keeps the list of registered toggles and uses it to hold them to one choice. A toggle that goes
 * on calls OnToggleTurnedOn, which switches the others off through their own SetOn, and each of
 * those asks AnyOn in turn. The caller must therefore be registered and already marked as on.
 */
#include "Scripts/UI/Controls/ToggleGroup.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/UI/Controls/Toggle.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    void ToggleGroup::Ctor() { m_Toggles = New<List<Ref<Toggle>>>(); }

    void ToggleGroup::RegisterToggle(const Ref<Toggle>& toggle)
    {
        if (!m_Toggles->Contains(toggle))
            m_Toggles->Add(toggle);
    }

    void ToggleGroup::UnregisterToggle(const Ref<Toggle>& toggle)
    {
        if (m_Toggles->Contains(toggle))
            m_Toggles->Remove(toggle);
    }

    void ToggleGroup::EnsureMember(const Ref<Toggle>& toggle)
    {
        if (toggle == nullptr || !m_Toggles->Contains(toggle))
            Raise(New<ArgumentException>(Strings::Format(String::NewFromUTF8(UITexts::kToggleNotInGroup), toggle, RefTo(this))));
    }

    void ToggleGroup::OnToggleTurnedOn(const Ref<Toggle>& toggle)
    {
        EnsureMember(toggle);
        for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        {
            Ref<Toggle> other = m_Toggles->get_Item(i);
            if (TE::Object::op_Equality(other, toggle))
                continue;
            // An active member accepts this because AnyOn finds the caller on. One that is already
            // off returns early and raises nothing.
            other->SetOn(false, true);
        }
    }

    bool ToggleGroup::AnyOn()
    {
        for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
            if (Ref<Toggle> toggle = m_Toggles->get_Item(i); toggle.GetObject() != nullptr && toggle->m_IsOn)
                return toggle != nullptr;
        return false;
    }

    Ref<IEnumerator> ToggleGroup::OnToggles()
    {
        // The count is read again at each step, so changes to the list between steps affect the
        // iteration.
        for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
            if (Ref<Toggle> toggle = m_Toggles->get_Item(i); toggle.GetObject() != nullptr && toggle->m_IsOn)
                co_yield toggle;
    }

    void ToggleGroup::TurnAllOff()
    {
        const bool allowed = m_AllowAllOff;
        // Without this the last toggle would find none on and switch itself back on.
        m_AllowAllOff = true;
        for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
            m_Toggles->get_Item(i)->SetOn(false, true);
        m_AllowAllOff = allowed;
    }
}
