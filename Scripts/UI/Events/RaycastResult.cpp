/*
 * Resets a raycast hit and renders it as text for display.
 */
#include "Scripts/UI/Events/RaycastResult.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoUI
{
    void RaycastResult::Clear()
    {
        *this = RaycastResult();
        // Has to follow the assignment above, which overwrites every field including this one.
        worldNormal = TarvoEngine::Vector3(0, 1, 0);
    }

    Ref<String> RaycastResult::ToString() const
    {
        // Also guards the two priority calls below, which go through module and need it to be set.
        if (!get_isValid())
            return String::NewFromUTF8("");
        // Strings::Format picks items by position, so a new value needs a larger array, its own
        // slot and a matching place in the format text.
        Ref<Array<Ref<ScriptObject>>> items = Array<Ref<ScriptObject>>::New(12);
        items->Set(0, m_GameObject);
        items->Set(1, module);
        items->Set(2, AsObject(distance));
        items->Set(3, AsObject(index));
        items->Set(4, AsObject(depth));
        items->Set(5, AsObject(worldNormal));
        items->Set(6, AsObject(worldPosition));
        items->Set(7, AsObject(screenPosition));
        items->Set(8, AsObject(module->get_sortOrderPriority()));
        items->Set(9, AsObject(module->get_renderOrderPriority()));
        items->Set(10, AsObject(sortingLayer));
        items->Set(11, AsObject(sortingOrder));
        return Strings::Format(String::NewFromUTF8(UITexts::kRaycastResultFormat), items);
    }
}
