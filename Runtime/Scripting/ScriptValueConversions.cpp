/*
 * Copies values between script objects and native values in both directions, one at a time or as
 * whole arrays. The exported functions for curves, gradients, rect offsets and styles forward to
 * four templates, which find the native value through the wrapper and copy it by assignment.
 * Strings and object references have loops of their own. Reading an array sizes the native vector
 * from the slot and then fills it; writing one sizes the slot's array first, and stops if the
 * length did not come out as asked.
 */
#include "Runtime/Scripting/ScriptValueConversions.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"

namespace
{
    // A wrapper keeps its native value's address in its first field.
    template<class Native>
    Native* GetWrappedValue(ScriptingObjectPtr wrapper)
    {
        // The template argument alone decides how the field is read, so Native has to be the type
        // that the wrapper's class points to, and the wrapper must not be null.
        return *ScriptObjectFirstField<Native*>(wrapper);
    }

    // The slot's wrapper, made (with its native value) when the slot is null.
    template<class Native>
    Native* GetOrCreateWrappedValue(const ScriptClass* klass, ScriptingObjectPtr* slot)
    {
        // The new object is stored through the slot, so even a read from a null field leaves that
        // field filled. When the slot is a caller's local, only the local changes.
        if (*slot == nullptr)
            *slot = CreateDefaultScriptObject(klass);
        // The slot can still be null if no object could be created; both copy functions then copy
        // nothing.
        return *slot != nullptr ? GetWrappedValue<Native>(*slot) : nullptr;
    }

    template<class Native>
    void CopyFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, Native& native)
    {
        // A null slot does not leave native as it was: it receives the value of the newly made
        // default object. Only a failed creation keeps the old value.
        if (const Native* wrapped = GetOrCreateWrappedValue<Native>(klass, slot))
            native = *wrapped;
    }

    template<class Native>
    void CopyToScript(const ScriptClass* klass, const Native& native, ScriptingObjectPtr* slot)
    {
        // Assigns into the native value that the wrapper already points to, so an existing wrapper
        // keeps its identity and whoever holds it sees the new value.
        if (Native* wrapped = GetOrCreateWrappedValue<Native>(klass, slot))
            *wrapped = native;
    }

    template<class Native>
    void ArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<Native>& natives)
    {
        // A slot without an array, or with a negative length such as -1, counts as 0, so the
        // conversion to size_t below cannot turn it into a huge size.
        const int32_t length = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
        // Discards what the vector held before, so an entry skipped by the loop has the default
        // value and not one from an earlier call.
        natives.assign(size_t(length), Native());
        for (int32_t i = 0; i < length; ++i)
        {
            ScriptingObjectPtr element = Scripting::GetArrayObjectElement(slot.array, i);
            // The null test has to come before the copy, because CopyFromScript would create a
            // script object for a null element just to read its defaults.
            if (element != nullptr)
                CopyFromScript(elementClass, &element, natives[size_t(i)]);
        }
    }

    // The slot's array with one element per native value.
    void ResizeToCount(const ScriptClass* elementClass, size_t count, ScriptArraySlot& slot)
    {
        // The count is narrowed to int32_t here. Callers then compare the resulting slot.length
        // with the full size_t count, and go on only when the two agree.
        ResizeScriptObjectArray(slot, elementClass, static_cast<int32_t>(count));
    }

    template<class Native>
    void ArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<Native>& natives, ScriptArraySlot& slot)
    {
        ResizeToCount(elementClass, natives.size(), slot);
        // Past this point each index below slot.length is also valid in natives, so the loop needs
        // no further bounds check.
        if (slot.array == nullptr || size_t(slot.length) != natives.size())
            return;
        for (int32_t i = 0; i < slot.length; ++i)
        {
            ScriptingObjectPtr element = Scripting::GetArrayObjectElement(slot.array, i);
            // Remembered before the copy, since CopyToScript replaces a null element. The new
            // object is then held only by the local variable and must be stored in the array; an
            // existing element was changed in place and needs no store.
            const bool created = element == nullptr;
            CopyToScript(elementClass, natives[size_t(i)], &element);
            if (created)
                Scripting::SetArrayObjectElement(slot.array, i, element);
        }
    }
}

// These one-line functions fix Native through the type of the native parameter. The class passed
// in must be the script class that wraps that same type.
void CopyAnimationCurveFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, AnimationCurve& native) { CopyFromScript(klass, slot, native); }
void CopyAnimationCurveToScript(const ScriptClass* klass, const AnimationCurve& native, ScriptingObjectPtr* slot) { CopyToScript(klass, native, slot); }
void CopyGradientFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, Gradient& native) { CopyFromScript(klass, slot, native); }
void CopyGradientToScript(const ScriptClass* klass, const Gradient& native, ScriptingObjectPtr* slot) { CopyToScript(klass, native, slot); }
void CopyRectOffsetFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, RectOffset& native) { CopyFromScript(klass, slot, native); }
void CopyRectOffsetToScript(const ScriptClass* klass, const RectOffset& native, ScriptingObjectPtr* slot) { CopyToScript(klass, native, slot); }
void CopyGUIStyleFromScript(const ScriptClass* klass, ScriptingObjectPtr* slot, GUIStyle& native) { CopyFromScript(klass, slot, native); }
void CopyGUIStyleToScript(const ScriptClass* klass, const GUIStyle& native, ScriptingObjectPtr* slot) { CopyToScript(klass, native, slot); }

void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    IIMGUI* imgui = GetIIMGUI();
    // Without the module there is no style class, and the call does nothing.
    const ScriptClass* styleClass = imgui != nullptr ? imgui->GetGUIStyleClass() : nullptr;
    if (style == nullptr || styleClass == nullptr)
        return;
    // The search starts at the module's style class and not at the class of the object passed in.
    // If no method is found, the style is left as it is.
    if (const ScriptMethodInfo* method = Scripting::FindMethodBelow("InternalOnAfterDeserialize", styleClass, nullptr))
        ScriptInvocation(style, method).Invoke();
}

core::string ScriptStringFromNative(ScriptingObjectPtr string)
{
    // Null and empty both give an empty string, so the difference is lost: a null array element
    // that goes through both string array conversions comes back as an empty string object.
    return string != nullptr ? Scripting::StringToUTF8(string) : core::string();
}

void AnimationCurveArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<AnimationCurve>& natives)
{
    ArrayFromScript(elementClass, slot, natives);
}

void GradientArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<Gradient>& natives)
{
    ArrayFromScript(elementClass, slot, natives);
}

void RectOffsetArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<RectOffset>& natives)
{
    ArrayFromScript(elementClass, slot, natives);
}

void GUIStyleArrayFromScript(const ScriptClass* elementClass, const ScriptArraySlot& slot, ScriptNativeVector<GUIStyle>& natives)
{
    ArrayFromScript(elementClass, slot, natives);
}

void AnimationCurveArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<AnimationCurve>& natives, ScriptArraySlot& slot)
{
    ArrayToScript(elementClass, natives, slot);
}

void GradientArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<Gradient>& natives, ScriptArraySlot& slot)
{
    ArrayToScript(elementClass, natives, slot);
}

void RectOffsetArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<RectOffset>& natives, ScriptArraySlot& slot)
{
    ArrayToScript(elementClass, natives, slot);
}

void GUIStyleArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<GUIStyle>& natives, ScriptArraySlot& slot)
{
    ArrayToScript(elementClass, natives, slot);
}

void ScriptStringArrayToNative(const ScriptArraySlot& slot, ScriptNativeVector<core::string>& natives)
{
    const int32_t length = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    natives.assign(size_t(length), core::string());
    for (int32_t i = 0; i < length; ++i)
        natives[size_t(i)] = ScriptStringFromNative(Scripting::GetArrayObjectElement(slot.array, i));
}

void NativeStringArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<core::string>& natives, ScriptArraySlot& slot)
{
    ResizeToCount(elementClass, natives.size(), slot);
    if (slot.array == nullptr || size_t(slot.length) != natives.size())
        return;
    // Each position gets a newly made string, even when the array was kept, so earlier elements
    // are replaced and not edited.
    for (int32_t i = 0; i < slot.length; ++i)
        Scripting::SetArrayStringElement(slot.array, i, Scripting::NewString(natives[size_t(i)].c_str()));
}

void ObjectReferenceArrayFromScript(const ScriptArraySlot& slot, ScriptNativeVector<ScriptObjectReferenceRecord>& natives)
{
    const int32_t length = slot.array != nullptr && slot.length > 0 ? slot.length : 0;
    natives.assign(size_t(length), ScriptObjectReferenceRecord());
    // Only instanceID is filled in; name and klass keep their null defaults. A null element keeps
    // ID 0, which ObjectReferenceArrayToScript turns back into null.
    for (int32_t i = 0; i < length; ++i)
        if (ScriptingObjectPtr element = Scripting::GetArrayObjectElement(slot.array, i))
            natives[size_t(i)].instanceID = Scripting::GetInstanceIDFromObject(element);
}

void ObjectReferenceArrayToScript(const ScriptClass* elementClass, const ScriptNativeVector<ScriptObjectReferenceRecord>& natives,
    ScriptArraySlot& slot, uint32_t transferFlags, const char* fieldPath)
{
    ResizeToCount(elementClass, natives.size(), slot);
    if (slot.array == nullptr || size_t(slot.length) != natives.size())
        return;
    // Limits the error to one for each call: with wrong objects at indices 0 and 3, only index 0
    // is logged, yet both are stored as null.
    bool reported = false;
    for (int32_t i = 0; i < slot.length; ++i)
    {
        const int32_t instanceID = natives[size_t(i)].instanceID;
        ScriptingObjectPtr object = instanceID != 0 ? GetScriptObjectForInstanceID(instanceID, transferFlags) : nullptr;
        // An element of the wrong class would corrupt memory when script code uses it.
        if (object != nullptr && !Scripting::IsSubclassOf(Scripting::GetObjectClass(object), elementClass))
        {
            if (!reported)
                ErrorString(Format("The reference array '%s' holds object %i of class '%s', which is not a '%s'; it reads as null",
                    fieldPath != nullptr ? fieldPath : "", instanceID, Scripting::GetClassName(Scripting::GetObjectClass(object)),
                    Scripting::GetClassName(elementClass)).c_str());
            reported = true;
            object = nullptr;
        }
        // Null is stored as well. An array that already had the right length is reused, and its
        // old references must not survive where the new value is null.
        Scripting::SetArrayObjectElement(slot.array, i, object);
    }
}
