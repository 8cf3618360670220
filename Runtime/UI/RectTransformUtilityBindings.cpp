// The internal calls of the script RectTransformUtility: null or destroyed
// wrappers reach the native operation as null, with no error.
#include "Runtime/UI/UIModule.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtility.h"

using Bindings::NativeOrNull;

namespace
{
    // The point is read through its pointer and must be a valid address; only the two object
    // arguments may be null.
    bool RectangleContainsScreenPoint(ScriptObject* rect, Vector2f* point, ScriptObject* camera)
    {
        return RectTransformUtility::RectangleContainsScreenPoint(*point, NativeOrNull<RectTransform>(rect), NativeOrNull<Camera>(camera));
    }

    // The native function returns by value before the store, so point and out may be the same
    // address.
    void PixelAdjustPoint(Vector2f* point, ScriptObject* transform, ScriptObject* canvas, Vector2f* out)
    {
        *out = RectTransformUtility::PixelAdjustPoint(*point, NativeOrNull<Transform>(transform), NativeOrNull<UI::Canvas>(canvas));
    }

    // A null canvas still yields the rectangle, unsnapped.
    void PixelAdjustRect(ScriptObject* rect, ScriptObject* canvas, Rectf* out)
    {
        *out = RectTransformUtility::PixelAdjustRect(NativeOrNull<RectTransform>(rect), NativeOrNull<UI::Canvas>(canvas));
    }
}

void RegisterRectTransformUtilityBindings()
{
    // The unqualified names resolve to the wrappers above, not to the functions of the same names
    // in namespace RectTransformUtility. Each wrapper's parameter list has to agree with what the
    // script side passes under that string.
    RegisterInternalCall("TarvoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint", &RectangleContainsScreenPoint);
    RegisterInternalCall("TarvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint", &PixelAdjustPoint);
    RegisterInternalCall("TarvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect", &PixelAdjustRect);
}
