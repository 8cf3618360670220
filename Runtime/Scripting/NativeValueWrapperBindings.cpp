#include "Runtime/Scripting/NativeValueWrapperBindings.h"

#include <algorithm>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/RectOffset.h"

namespace
{
    // A wrapper keeps its native value's address in its first field.
    template<class Native>
    Native*& WrappedValue(ScriptObject* self)
    {
        return *reinterpret_cast<Native**>(reinterpret_cast<char*>(self) + sizeof(ScriptObject));
    }

    // Clearing the field makes a second cleanup of the same wrapper harmless.
    template<class Native, MemoryLabel Label>
    void Cleanup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        Native*& value = WrappedValue<Native>(self);
        DeleteWithLabel(value, Label);
        value = nullptr;
    }

    // An empty curve with the given keys sorted by time.
    void InitAnimationCurve(ScriptObject* self, ScriptObject* keys)
    {
        AnimationCurve* curve = NewWithLabel<AnimationCurve>(kMemAnimation);
        WrappedValue<AnimationCurve>(self) = curve;
        if (keys == nullptr)
            return;
        ArrayBase* array = static_cast<ArrayBase*>(keys);
        const Keyframe* first = reinterpret_cast<const Keyframe*>(array->GetElements());
        dynamic_array<Keyframe> sorted(kMemTempAlloc);
        sorted.resize_uninitialized(size_t(array->GetLength()));
        std::copy(first, first + sorted.size(), sorted.begin());
        std::sort(sorted.begin(), sorted.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        curve->Assign(sorted.begin(), sorted.end());
    }

    void InitGradient(ScriptObject* self) { WrappedValue<Gradient>(self) = NewWithLabel<Gradient>(kMemDefault); }
    void InitRectOffset(ScriptObject* self) { WrappedValue<RectOffset>(self) = NewWithLabel<RectOffset>(kMemDefault); }
}

void RegisterNativeValueWrapperBindings()
{
    RegisterInternalCall("TarvoEngine.AnimationCurve::Init(TarvoEngine.Keyframe[])", &InitAnimationCurve);
    RegisterInternalCall("TarvoEngine.AnimationCurve::Cleanup()", &Cleanup<AnimationCurve, kMemAnimation>);
    RegisterInternalCall("TarvoEngine.Gradient::Init()", &InitGradient);
    RegisterInternalCall("TarvoEngine.Gradient::Cleanup()", &Cleanup<Gradient, kMemDefault>);
    RegisterInternalCall("TarvoEngine.RectOffset::Init()", &InitRectOffset);
    RegisterInternalCall("TarvoEngine.RectOffset::Cleanup()", &Cleanup<RectOffset, kMemDefault>);
}
