/*
 * Keeps the shared list of enabled raycasters in step with their enable and disable calls, and
 * describes a raycaster as text.
 */
#include "Scripts/UI/Events/RaycasterBase.h"

#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoUI
{
    namespace
    {
        // Holds nothing until the first GetRaycasters call creates the list, so code here goes
        // through that method and not through this variable.
        StaticRef<List<Ref<RaycasterBase>>> s_Raycasters;
    }

    void RaycasterBase::OnEnable()
    {
        UIComponent::OnEnable();
        RaycasterRegistry::Add(RefTo(this));
    }

    void RaycasterBase::OnDisable()
    {
        // Undoes OnEnable in reverse order: the raycaster leaves the list before the base class is
        // disabled.
        RaycasterRegistry::Remove(RefTo(this));
        UIComponent::OnDisable();
    }

    Ref<String> RaycasterBase::ToString()
    {
        return Strings::Format(String::NewFromUTF8(UITexts::kRaycasterFormat), get_gameObject(), get_eventCamera(), get_sortOrderPriority(),
            get_renderOrderPriority());
    }

    Ref<List<Ref<RaycasterBase>>> RaycasterRegistry::GetRaycasters()
    {
        if (s_Raycasters.Get() == nullptr)
            s_Raycasters = New<List<Ref<RaycasterBase>>>();
        return s_Raycasters.Get();
    }

    void RaycasterRegistry::Add(const Ref<RaycasterBase>& raycaster)
    {
        Ref<List<Ref<RaycasterBase>>> raycasters = GetRaycasters();
        // Keeps each raycaster in the list once, so a single Remove is enough to take it out.
        if (!raycasters->Contains(raycaster))
            raycasters->Add(raycaster);
    }

    void RaycasterRegistry::Remove(const Ref<RaycasterBase>& raycaster)
    {
        GetRaycasters()->Remove(raycaster);
    }
}
