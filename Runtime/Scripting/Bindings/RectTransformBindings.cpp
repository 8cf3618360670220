#include "Runtime/Scripting/Bindings/RectTransformBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    void RectTransformGetRect(ScriptObject* self, Rectf* out)
    {
        if (::RectTransform* transform = Bindings::NativeOrRaise<::RectTransform>(self))
            *out = transform->GetRect();
    }
}

void RegisterRectTransformBindings()
{
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_rect(TarvoEngine.Rect&)", &RectTransformGetRect);
}
