#pragma once
// Conversions between script fields and the native values that the
// serializers transfer: the wrapper objects of curves, gradients and rect
// offsets (each holds a pointer to its native value in its first field),
// script strings and references to engine objects.
//
// A conversion from script form takes (class, slot of a script reference,
// native value out); one to script form (class, native value, slot). The
// slot may be a field, an array element or a local; a null slot gets a new
// default instance of the class first (its constructor makes the native
// value). Array conversions work on a ScriptArraySlot and a native vector.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptArraySlot;

// The native side of array conversions: temporary vectors.
template<class T>
using ScriptNativeVector = std::vector<T, stl_allocator<T, kMemTempAlloc>>;

void CopyAnimationCurveFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, AnimationCurve& native);
void CopyAnimationCurveToScript(const ScriptClass* klass, const AnimationCurve& native, ScriptingObjectPtr* slot);
void CopyGradientFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, Gradient& native);
void CopyGradientToScript(const ScriptClass* klass, const Gradient& native, ScriptingObjectPtr* slot);
void CopyRectOffsetFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, RectOffset& native);
void CopyRectOffsetToScript(const ScriptClass* klass, const RectOffset& native, ScriptingObjectPtr* slot);
void CopyGUIStyleFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, GUIStyle& native);
void CopyGUIStyleToScript(const ScriptClass* klass, const GUIStyle& native, ScriptingObjectPtr* slot);
// For a non-null style: its InternalOnAfterDeserialize (the module's style
// class or a base), which builds its state wrappers anew.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style);

// UTF-8 of a script string; empty for null.
core::string ScriptStringFromNative(ScriptingObjectPtr string);

// The native values of the slot's elements: the vector takes the slot's
// length (0 for no array); null elements keep the default value.
void AnimationCurveArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<AnimationCurve>& natives);
void GradientArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<Gradient>& natives);
void RectOffsetArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<RectOffset>& natives);
void GUIStyleArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<GUIStyle>& natives);
// The slot gets a new array when its length differs from the vector's
// count; each element (created when null) takes its entry.
void AnimationCurveArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<AnimationCurve>& natives, ScriptArraySlot& slot);
void GradientArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<Gradient>& natives, ScriptArraySlot& slot);
void RectOffsetArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<RectOffset>& natives, ScriptArraySlot& slot);
void GUIStyleArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<GUIStyle>& natives, ScriptArraySlot& slot);

void ScriptStringArrayToNative(const ScriptArraySlot& slot, ScriptNativeVector<core::string>& natives);
void NativeStringArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<core::string>& natives, ScriptArraySlot& slot);

// One reference of a native reference array.
struct ScriptObjectReferenceRecord
{
    int32_t instanceID = 0;
    const char* name = nullptr;
    const ScriptClass* klass = nullptr;
};

// Each element's instance ID (0 for null).
void ObjectReferenceArrayFromScript(const ScriptArraySlot& slot, ScriptNativeVector<ScriptObjectReferenceRecord>& natives);
// Each element becomes the wrapper of its instance ID (GetScriptObjectForInstanceID
// with the serializer's flags), null for 0, for an ID without object, and
// for an object whose class is not the element class nor derived from it:
// the first such object of the array is logged with the field path.
void ObjectReferenceArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<ScriptObjectReferenceRecord>& natives,
    ScriptArraySlot& slot, uint32_t transferFlags, const char* fieldPath);
