/*
 * Backs the script wrappers of animation curves, gradients and rect offsets with native values,
 * whose address sits in the wrapper's first field. Init allocates the value and stores its
 * address, the other calls reach the value through that field, and Cleanup deletes it and clears
 * the field. Reading calls raise a script exception when the field is empty. The registration
 * function at the end ties each of these functions to its script method name.
 */
#include "Runtime/Scripting/NativeValueWrapperBindings.h"

#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Collections/MergeSort.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
    // A wrapper keeps its native value's address in its first field.
    template<class Native>
    Native*& WrappedValue(ScriptObject* self)
    {
        // Returns a reference to the field itself, so Init and Cleanup can assign through it and
        // change the wrapper.
        return *ScriptObjectFirstField<Native*>(ToScriptingObject(self));
    }

    // Clearing the field makes a second cleanup of the same wrapper harmless.
    template<class Native, MemoryLabel Label>
    void Cleanup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // Has to stay a reference: with a copy of the pointer, the null below would not reach the
        // wrapper.
        Native*& value = WrappedValue<Native>(self);
        DeleteWithLabel(value, Label);
        value = nullptr;
    }

    // An empty curve (clamped on both sides, rotation order ZXY) with the
    // given keys sorted by time. The curve keeps no non-finite key; those
    // with a NaN time go before the sort, which could not order them.
    void InitAnimationCurve(ScriptObject* self, ScriptObject* keys)
    {
        // Allocated under kMemAnimation, the label that the curve's Cleanup is registered with;
        // the two must stay the same.
        AnimationCurve* curve = NewWithLabel<AnimationCurve>(kMemAnimation);
        // Stored before the keys are looked at, so a null key array still leaves the wrapper with
        // a usable empty curve.
        WrappedValue<AnimationCurve>(self) = curve;
        if (keys == nullptr)
            return;
        ArrayBase* array = static_cast<ArrayBase*>(keys);
        // The array elements are read in place as Keyframe, so the script struct and the native
        // one must share the same layout.
        const Keyframe* first = reinterpret_cast<const Keyframe*>(array->GetElements());
        const int32_t count = array->GetLength();
        dynamic_array<Keyframe> sorted(kMemTempAlloc);
        dynamic_array<Keyframe> scratch(kMemTempAlloc);
        // Sized for all keys first, because copy_if writes through the iterator and does not grow
        // the array. Keys at times 2, NaN and 1 copy as 2 and 1, the size is then cut from 3 to 2,
        // and the sort yields 1 and 2.
        sorted.resize_uninitialized(size_t(count));
        const Keyframe* sortedEnd = std::copy_if(first, first + count, sorted.begin(),
            [](const Keyframe& key) { return !std::isnan(key.time); });
        sorted.resize_uninitialized(size_t(sortedEnd - sorted.begin()));
        scratch.resize_uninitialized(sorted.size());
        // The comparison relies on NaN being gone: NaN is neither less nor greater, so it would
        // count as equal to every time. Infinite times still compare properly.
        MergeSort::Sort(sorted.begin(), scratch.begin(), int32_t(sorted.size()),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time ? -1 : (b.time < a.time ? 1 : 0); });
        curve->Assign(sorted.begin(), sorted.end());
    }

    // A wrapper never initialised, or cleaned up, has no curve to evaluate.
    float EvaluateAnimationCurve(ScriptObject* self, float time)
    {
        AnimationCurve* curve = self != nullptr ? WrappedValue<AnimationCurve>(self) : nullptr;
        if (curve == nullptr)
            Scripting::RaiseNullException("GetRef");
        return curve->Evaluate(time);
    }

    // Both Init functions overwrite the field without freeing what it held, so they expect a
    // wrapper that has no value yet.
    void InitGradient(ScriptObject* self) { WrappedValue<Gradient>(self) = NewWithLabel<Gradient>(kMemDefault); }
    void InitRectOffset(ScriptObject* self) { WrappedValue<RectOffset>(self) = NewWithLabel<RectOffset>(kMemDefault); }

    // The wrapper's record, owned or a view into a style; raises "GetRef"
    // for a null wrapper or one whose record was never made or is freed.
    RectOffset& OffsetsOf(ScriptObject* self)
    {
        RectOffset* offsets = self != nullptr ? WrappedValue<RectOffset>(self) : nullptr;
        if (offsets == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *offsets;
    }

    // The side is a template argument, so each getter becomes a plain function with its own
    // address to register.
    template<int32_t RectOffset::*Side>
    int32_t GetOffset(ScriptObject* self)
    {
        return OffsetsOf(self).*Side;
    }

    // Writes straight into the record, so for a view into a style the style itself changes.
    template<int32_t RectOffset::*Side>
    void SetOffset(ScriptObject* self, int32_t value)
    {
        OffsetsOf(self).*Side = value;
    }

    // Offsets may come from loaded data: their sums wrap as the script
    // layer's integer arithmetic does, never overflowing.
    int32_t WrappingSum(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

    // A left of 2147483647 and a right of 1 give -2147483648 here instead of undefined behaviour.
    int32_t GetHorizontalOffset(ScriptObject* self) { return WrappingSum(OffsetsOf(self).left, OffsetsOf(self).right); }
    int32_t GetVerticalOffset(ScriptObject* self) { return WrappingSum(OffsetsOf(self).top, OffsetsOf(self).bottom); }

    // Grows the rect outwards. With left 1, right 2, top 3 and bottom 4, a rect of (10, 10, 100,
    // 50) becomes (9, 7, 103, 57). The result is complete before it is assigned, so rect and out
    // may be the same object.
    void AddOffsets(ScriptObject* self, Rectf* rect, Rectf* out)
    {
        const RectOffset& o = OffsetsOf(self);
        *out = Rectf(rect->x - float(o.left), rect->y - float(o.top), rect->width + float(WrappingSum(o.left, o.right)),
            rect->height + float(WrappingSum(o.top, o.bottom)));
    }

    // Shrinks the rect by the same amounts: (10, 10, 100, 50) with left 1, right 2, top 3 and
    // bottom 4 becomes (11, 13, 97, 43). The size is not clamped, so large offsets make it
    // negative.
    void RemoveOffsets(ScriptObject* self, Rectf* rect, Rectf* out)
    {
        const RectOffset& o = OffsetsOf(self);
        *out = Rectf(rect->x + float(o.left), rect->y + float(o.top), rect->width - float(WrappingSum(o.left, o.right)),
            rect->height - float(WrappingSum(o.top, o.bottom)));
    }
}

// The name strings are the link to the script side and must match its declarations. Each Cleanup
// instance must also name the type and memory label that the matching Init allocates with.
void RegisterNativeValueWrapperBindings()
{
    RegisterInternalCall("TarvoEngine.AnimationCurve::Init(TarvoEngine.Keyframe[])", &InitAnimationCurve);
    RegisterInternalCall("TarvoEngine.AnimationCurve::Cleanup()", &Cleanup<AnimationCurve, kMemAnimation>);
    RegisterInternalCall("TarvoEngine.AnimationCurve::Evaluate(System.Single)", &EvaluateAnimationCurve);
    RegisterInternalCall("TarvoEngine.Gradient::Init()", &InitGradient);
    RegisterInternalCall("TarvoEngine.Gradient::Cleanup()", &Cleanup<Gradient, kMemDefault>);
    RegisterInternalCall("TarvoEngine.RectOffset::Init", &InitRectOffset);
    RegisterInternalCall("TarvoEngine.RectOffset::Cleanup", &Cleanup<RectOffset, kMemDefault>);
    RegisterInternalCall("TarvoEngine.RectOffset::get_left", &GetOffset<&RectOffset::left>);
    RegisterInternalCall("TarvoEngine.RectOffset::set_left", &SetOffset<&RectOffset::left>);
    RegisterInternalCall("TarvoEngine.RectOffset::get_right", &GetOffset<&RectOffset::right>);
    RegisterInternalCall("TarvoEngine.RectOffset::set_right", &SetOffset<&RectOffset::right>);
    RegisterInternalCall("TarvoEngine.RectOffset::get_top", &GetOffset<&RectOffset::top>);
    RegisterInternalCall("TarvoEngine.RectOffset::set_top", &SetOffset<&RectOffset::top>);
    RegisterInternalCall("TarvoEngine.RectOffset::get_bottom", &GetOffset<&RectOffset::bottom>);
    RegisterInternalCall("TarvoEngine.RectOffset::set_bottom", &SetOffset<&RectOffset::bottom>);
    RegisterInternalCall("TarvoEngine.RectOffset::get_horizontal", &GetHorizontalOffset);
    RegisterInternalCall("TarvoEngine.RectOffset::get_vertical", &GetVerticalOffset);
    // The Rect& parameters arrive as pointers, and the result goes back through the last one
    // rather than as a return value.
    RegisterInternalCall("TarvoEngine.RectOffset::INTERNAL_CALL_Add(TarvoEngine.RectOffset,TarvoEngine.Rect&,TarvoEngine.Rect&)", &AddOffsets);
    RegisterInternalCall("TarvoEngine.RectOffset::INTERNAL_CALL_Remove(TarvoEngine.RectOffset,TarvoEngine.Rect&,TarvoEngine.Rect&)", &RemoveOffsets);
}
