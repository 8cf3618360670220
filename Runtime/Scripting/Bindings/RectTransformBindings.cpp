#include "Runtime/Scripting/Bindings/RectTransformBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace RectTransformBindingCalls
{
    // The receiver's engine object; a null or destroyed one raises.
    ::RectTransform& SelfRect(ScriptObject* self)
    {
        ::RectTransform* transform = Bindings::NativeOrRaise<::RectTransform>(self);
        if (transform == nullptr)
            Scripting::RaiseNullReferenceForWrapper(ToScriptingObject(self));
        return *transform;
    }

    void GetRectangle(ScriptObject* self, Rectf* out) { *out = SelfRect(self).GetRect(); }

    // The setters store nothing when the value is within a few units in the
    // last place of the stored one.
    template<Vector2f (::RectTransform::*Get)() const, void (::RectTransform::*Set)(const Vector2f&)>
    struct VectorProperty
    {
        static void Read(ScriptObject* self, Vector2f* out) { *out = (SelfRect(self).*Get)(); }
        static void Write(ScriptObject* self, Vector2f* value) { (SelfRect(self).*Set)(*value); }
    };

    using AnchorMin = VectorProperty<&::RectTransform::GetAnchorMin, &::RectTransform::SetAnchorMin>;
    using AnchorMax = VectorProperty<&::RectTransform::GetAnchorMax, &::RectTransform::SetAnchorMax>;
    using AnchoredPosition = VectorProperty<&::RectTransform::GetAnchoredPosition, &::RectTransform::SetAnchoredPosition>;
    using SizeDelta = VectorProperty<&::RectTransform::GetSizeDelta, &::RectTransform::SetSizeDelta>;
    using Pivot = VectorProperty<&::RectTransform::GetPivot, &::RectTransform::SetPivot>;
}

void RegisterRectTransformBindings()
{
    using namespace RectTransformBindingCalls;
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_rect", &GetRectangle);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_anchorMin", &AnchorMin::Read);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_set_anchorMin", &AnchorMin::Write);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_anchorMax", &AnchorMax::Read);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_set_anchorMax", &AnchorMax::Write);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_anchoredPosition", &AnchoredPosition::Read);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_set_anchoredPosition", &AnchoredPosition::Write);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_sizeDelta", &SizeDelta::Read);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_set_sizeDelta", &SizeDelta::Write);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_get_pivot", &Pivot::Read);
    RegisterInternalCall("TarvoEngine.RectTransform::INTERNAL_set_pivot", &Pivot::Write);
}
