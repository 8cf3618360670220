/*
 * Binds script-visible names to the C++ static fields and functions of the two math classes.
 * Fields are passed by address, while each function is a template argument and so is fixed at
 * compile time. The two classes are registered in turn on the same registration object, each
 * through one chain of builder calls.
 */
#include "Scripts/Engine/Math/MathfRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Math/Mathf.h"

// FloatPair and IntPair name the two-operand signatures used to pick between float and int
// overloads. Return and parameter types must match a declared overload exactly, or the cast does
// not compile.
void RegisterMathfScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using FloatPair = float (*)(float, float);
    using IntPair = int32_t (*)(int32_t, int32_t);
    // These static members hold 0 and false until MathfConstants::StaticCtor fills them.
    r.Class<MathfConstants>("TarvoEngine", "MathfConstants")
        .Sealed()
        .Field("FloatMinNormal", &MathfConstants::FloatMinNormal, kFieldPublic)
        .Field("FloatMinDenormal", &MathfConstants::FloatMinDenormal, kFieldPublic)
        .Field("IsFlushToZeroEnabled", &MathfConstants::IsFlushToZeroEnabled, kFieldPublic);
    // An overloaded name has no single address, so each of its overloads gets its own entry under
    // the same script name, with a cast selecting the signature. Names with one function, such as
    // Sin, pass it directly; giving one of them a second overload makes its line ambiguous until a
    // cast is added. GetEpsilon has no entry, as Epsilon itself is registered as a field.
    r.Class<Mathf>("TarvoEngine", "Mathf")
        .Sealed()
        .Field("Epsilon", &Mathf::Epsilon, kFieldPublic)
        .Method<&Mathf::Sin>("Sin")
        .Method<&Mathf::Cos>("Cos")
        .Method<&Mathf::Asin>("Asin")
        .Method<&Mathf::Acos>("Acos")
        .Method<&Mathf::Atan2>("Atan2")
        .Method<&Mathf::Pow>("Pow")
        .Method<static_cast<float (*)(float)>(&Mathf::Log)>("Log")
        .Method<static_cast<FloatPair>(&Mathf::Log)>("Log")
        .Method<&Mathf::Sqrt>("Sqrt")
        .Method<static_cast<float (*)(float)>(&Mathf::Abs)>("Abs")
        .Method<static_cast<int32_t (*)(int32_t)>(&Mathf::Abs)>("Abs")
        .Method<static_cast<FloatPair>(&Mathf::Min)>("Min")
        .Method<static_cast<IntPair>(&Mathf::Min)>("Min")
        .Method<static_cast<FloatPair>(&Mathf::Max)>("Max")
        .Method<static_cast<IntPair>(&Mathf::Max)>("Max")
        .Method<&Mathf::Ceil>("Ceil")
        .Method<&Mathf::Floor>("Floor")
        .Method<&Mathf::Round>("Round")
        .Method<&Mathf::CeilToInt>("CeilToInt")
        .Method<&Mathf::FloorToInt>("FloorToInt")
        .Method<&Mathf::RoundToInt>("RoundToInt")
        .Method<&Mathf::Sign>("Sign")
        .Method<static_cast<float (*)(float, float, float)>(&Mathf::Clamp)>("Clamp")
        .Method<static_cast<int32_t (*)(int32_t, int32_t, int32_t)>(&Mathf::Clamp)>("Clamp")
        .Method<&Mathf::Clamp01>("Clamp01")
        .Method<&Mathf::Lerp>("Lerp")
        .Method<&Mathf::InverseLerp>("InverseLerp")
        .Method<&Mathf::Repeat>("Repeat")
        .Method<&Mathf::PingPong>("PingPong")
        .Method<&Mathf::DeltaAngle>("DeltaAngle")
        .Method<&Mathf::LerpAngle>("LerpAngle")
        .Method<&Mathf::MoveTowards>("MoveTowards")
        .Method<&Mathf::Approximately>("Approximately")
        .Method<static_cast<float (*)(float, float, float&, float, float, float)>(&Mathf::SmoothDamp)>("SmoothDamp")
        .Method<static_cast<float (*)(float, float, float&, float)>(&Mathf::SmoothDamp)>("SmoothDamp")
        .Method<static_cast<float (*)(float, float, float&, float, float, float)>(&Mathf::SmoothDampAngle)>("SmoothDampAngle")
        .Method<static_cast<float (*)(float, float, float&, float, float)>(&Mathf::SmoothDampAngle)>("SmoothDampAngle")
        .Method<&Mathf::IsPowerOfTwo>("IsPowerOfTwo")
        .Method<&Mathf::NextPowerOfTwo>("NextPowerOfTwo");
}
