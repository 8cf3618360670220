/*
 * Describes the native value wrappers to the script runtime, one class after another: its script
 * name, then its fields by member pointer and its methods by compile-time member pointer. Keyframe
 * is registered with its data fields, while the other three register a handle to a native record
 * together with the Init and Cleanup calls that manage it.
 */
#include "Scripts/Engine/NativeValues/NativeValueRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/Gradient.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

void RegisterNativeValueScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Ctor is overloaded, so the casts pick one signature for each ".ctor" entry: time and value
    // alone, or all four floats.
    r.Class<Keyframe>("TarvoEngine", "Keyframe")
        .Field("time", &Keyframe::time, kFieldPrivate)
        .Field("value", &Keyframe::value, kFieldPrivate)
        .Field("inSlope", &Keyframe::inSlope, kFieldPrivate)
        .Field("outSlope", &Keyframe::outSlope, kFieldPrivate)
        .Method<static_cast<void (Keyframe::*)(float, float)>(&Keyframe::Ctor)>(".ctor")
        .Method<static_cast<void (Keyframe::*)(float, float, float, float)>(&Keyframe::Ctor)>(".ctor")
        .Method<&Keyframe::get_mode>("get_mode")
        .Method<&Keyframe::set_mode>("set_mode");
    // m_Ptr is an address in the running process and would mean nothing when loaded again, so it
    // is flagged as not serialized.
    r.Class<AnimationCurve>("TarvoEngine", "AnimationCurve")
        .Field("m_Ptr", &AnimationCurve::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Method<&AnimationCurve::Init>("Init")
        .Method<&AnimationCurve::Cleanup>("Cleanup")
        .Method<&AnimationCurve::Evaluate>("Evaluate")
        .Method<&AnimationCurve::CreateLinearRamp>("CreateLinearRamp")
        .Method<&AnimationCurve::CreateEaseRamp>("CreateEaseRamp");
    r.Class<Gradient>("TarvoEngine", "Gradient")
        .Field("m_Ptr", &Gradient::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Method<&Gradient::Init>("Init")
        .Method<&Gradient::Cleanup>("Cleanup");
    // Both ways to build the object are registered: the constructor without arguments makes a
    // record, and the one taking a style and an address views an existing record. m_SourceStyle
    // stays out of serialization together with m_Ptr, since the two are only meaningful as a pair.
    r.Class<RectOffset>("TarvoEngine", "RectOffset")
        .Field("m_Ptr", &RectOffset::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Field("m_SourceStyle", &RectOffset::m_SourceStyle, kFieldPrivate | kFieldNotSerialized)
        .Method<static_cast<void (RectOffset::*)()>(&RectOffset::Ctor)>(".ctor")
        .Method<static_cast<void (RectOffset::*)(const Ref<ScriptObject>&, intptr_t)>(&RectOffset::Ctor)>(".ctor")
        .Method<&RectOffset::Init>("Init")
        .Method<&RectOffset::Cleanup>("Cleanup")
        .Method<&RectOffset::get_left>("get_left")
        .Method<&RectOffset::set_left>("set_left")
        .Method<&RectOffset::get_right>("get_right")
        .Method<&RectOffset::set_right>("set_right")
        .Method<&RectOffset::get_top>("get_top")
        .Method<&RectOffset::set_top>("set_top")
        .Method<&RectOffset::get_bottom>("get_bottom")
        .Method<&RectOffset::set_bottom>("set_bottom")
        .Method<&RectOffset::get_horizontal>("get_horizontal")
        .Method<&RectOffset::get_vertical>("get_vertical")
        .Method<&RectOffset::Add>("Add")
        .Method<&RectOffset::Remove>("Remove")
        .Method<&RectOffset::ToString>("ToString");
}
