/*
 * Publishes the members of the math structs to the script runtime under their script names. Each
 * function receives the class builder of one struct and chains a Method call per entry: the
 * template argument selects the C++ function and the string gives the name scripts know it by. The
 * functions share no state and do not call each other. A change to a signature in a struct is
 * picked up through the function's type, but a renamed script member has to be changed in the
 * string by hand.
 */
#include "Scripts/Engine/Math/MathMemberRegistration.h"

#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"

using namespace TarvoEngine;

// Three names are entered twice because they have two signatures: the constructor with three or
// two floats, Scale as a member that returns nothing or as a static function that returns a
// vector, and op_Multiply with the float on either side. The Binary alias only shortens the cast
// for the static Scale.
void RegisterVector3Members(ScriptClassBuilder<Vector3>& b)
{
    using Binary = Vector3 (*)(Vector3, Vector3);
    // The address of an overloaded function is ambiguous as a template argument, so a static_cast
    // names the wanted signature. Where there is one function, the plain address is enough. If
    // such a member later gains an overload, its entry here stops compiling until it has a cast
    // too.
    b
        .Method<static_cast<void (Vector3::*)(float, float, float)>(&Vector3::Ctor)>(".ctor")
        .Method<static_cast<void (Vector3::*)(float, float)>(&Vector3::Ctor)>(".ctor")
        .Method<&Vector3::get_Item>("get_Item")
        .Method<&Vector3::set_Item>("set_Item")
        .Method<&Vector3::Equals>("Equals")
        .Method<&Vector3::GetHashCode>("GetHashCode")
        .Method<&Vector3::ToString>("ToString")
        .Method<&Vector3::get_magnitude>("get_magnitude")
        .Method<&Vector3::get_sqrMagnitude>("get_sqrMagnitude")
        .Method<&Vector3::get_normalized>("get_normalized")
        .Method<static_cast<void (Vector3::*)(Vector3)>(&Vector3::Scale)>("Scale")
        .Method<static_cast<Binary>(&Vector3::Scale)>("Scale")
        .Method<&Vector3::Slerp>("Slerp")
        .Method<&Vector3::RotateTowards>("RotateTowards")
        .Method<&Vector3::Lerp>("Lerp")
        .Method<&Vector3::MoveTowards>("MoveTowards")
        .Method<&Vector3::Cross>("Cross")
        .Method<&Vector3::Dot>("Dot")
        .Method<&Vector3::Magnitude>("Magnitude")
        .Method<&Vector3::Normalize>("Normalize")
        .Method<&Vector3::Project>("Project")
        .Method<&Vector3::Angle>("Angle")
        .Method<&Vector3::Distance>("Distance")
        .Method<&Vector3::Min>("Min")
        .Method<&Vector3::Max>("Max")
        .Method<&Vector3::get_zero>("get_zero")
        .Method<&Vector3::get_one>("get_one")
        .Method<&Vector3::get_forward>("get_forward")
        .Method<&Vector3::get_back>("get_back")
        .Method<&Vector3::get_up>("get_up")
        .Method<&Vector3::get_down>("get_down")
        .Method<&Vector3::get_left>("get_left")
        .Method<&Vector3::get_right>("get_right")
        .Method<&Vector3::op_Addition>("op_Addition")
        .Method<&Vector3::op_Subtraction>("op_Subtraction")
        .Method<&Vector3::op_UnaryNegation>("op_UnaryNegation")
        .Method<static_cast<Vector3 (*)(Vector3, float)>(&Vector3::op_Multiply)>("op_Multiply")
        .Method<static_cast<Vector3 (*)(float, Vector3)>(&Vector3::op_Multiply)>("op_Multiply")
        .Method<&Vector3::op_Division>("op_Division")
        .Method<&Vector3::op_Equality>("op_Equality")
        .Method<&Vector3::op_Inequality>("op_Inequality");
}

// Normalize, Scale and the constructor have a single form here, so they need no cast, unlike some
// of their Vector3 namesakes.
void RegisterVector2Members(ScriptClassBuilder<Vector2>& b)
{
    // The two op_Implicit entries convert in opposite directions, Vector3 to Vector2 and back.
    // Both take one argument, so name and argument count do not tell them apart; the parameter
    // type does.
    b.Method<&Vector2::Ctor>(".ctor")
        .Method<&Vector2::get_Item>("get_Item")
        .Method<&Vector2::set_Item>("set_Item")
        .Method<&Vector2::Equals>("Equals")
        .Method<&Vector2::GetHashCode>("GetHashCode")
        .Method<&Vector2::ToString>("ToString")
        .Method<&Vector2::get_magnitude>("get_magnitude")
        .Method<&Vector2::get_sqrMagnitude>("get_sqrMagnitude")
        .Method<&Vector2::Normalize>("Normalize")
        .Method<&Vector2::get_normalized>("get_normalized")
        .Method<&Vector2::Lerp>("Lerp")
        .Method<&Vector2::Scale>("Scale")
        .Method<&Vector2::Dot>("Dot")
        .Method<&Vector2::Angle>("Angle")
        .Method<&Vector2::Distance>("Distance")
        .Method<&Vector2::get_zero>("get_zero")
        .Method<&Vector2::get_one>("get_one")
        .Method<&Vector2::get_up>("get_up")
        .Method<&Vector2::get_right>("get_right")
        .Method<&Vector2::op_Addition>("op_Addition")
        .Method<&Vector2::op_Subtraction>("op_Subtraction")
        .Method<&Vector2::op_UnaryNegation>("op_UnaryNegation")
        .Method<&Vector2::op_Multiply>("op_Multiply")
        .Method<&Vector2::op_Division>("op_Division")
        .Method<&Vector2::op_Equality>("op_Equality")
        .Method<&Vector2::op_Inequality>("op_Inequality")
        .Method<static_cast<Vector2 (*)(Vector3)>(&Vector2::op_Implicit)>("op_Implicit")
        .Method<static_cast<Vector3 (*)(Vector2)>(&Vector2::op_Implicit)>("op_Implicit");
}

// A shorter set than for Vector3; its operators are subtraction, division and equality. Color's ==
// calls Vector4::op_Equality directly in C++ and does not go through the entry made here.
void RegisterVector4Members(ScriptClassBuilder<Vector4>& b)
{
    // Properties and indexers are entered as their accessor methods, as .NET names them:
    // get_sqrMagnitude is the property, while SqrMagnitude is a separate method. The strings must
    // keep the exact case and prefix.
    b.Method<&Vector4::Ctor>(".ctor")
        .Method<&Vector4::get_Item>("get_Item")
        .Method<&Vector4::set_Item>("set_Item")
        .Method<&Vector4::Equals>("Equals")
        .Method<&Vector4::GetHashCode>("GetHashCode")
        .Method<&Vector4::ToString>("ToString")
        .Method<&Vector4::get_magnitude>("get_magnitude")
        .Method<&Vector4::get_sqrMagnitude>("get_sqrMagnitude")
        .Method<&Vector4::Dot>("Dot")
        .Method<&Vector4::SqrMagnitude>("SqrMagnitude")
        .Method<&Vector4::get_zero>("get_zero")
        .Method<&Vector4::op_Subtraction>("op_Subtraction")
        .Method<&Vector4::op_Division>("op_Division")
        .Method<&Vector4::op_Equality>("op_Equality");
}

// Overloads come in three pairs. LookRotation takes one vector or two, and Euler takes three
// floats or one vector. op_Multiply differs in its result as well: with a second quaternion it
// returns a quaternion, with a vector it returns a vector.
void RegisterQuaternionMembers(ScriptClassBuilder<Quaternion>& b)
{
    // The three Internal_ entries carry kMethodPrivate, which marks them private on the script
    // side. The C++ side still has to let this free function take their address, so the flag is
    // separate from C++ access.
    b.Method<&Quaternion::Ctor>(".ctor")
        .Method<&Quaternion::Equals>("Equals")
        .Method<&Quaternion::GetHashCode>("GetHashCode")
        .Method<&Quaternion::ToString>("ToString")
        .Method<&Quaternion::get_eulerAngles>("get_eulerAngles")
        .Method<&Quaternion::get_identity>("get_identity")
        .Method<&Quaternion::AngleAxis>("AngleAxis")
        .Method<&Quaternion::FromToRotation>("FromToRotation")
        .Method<static_cast<Quaternion (*)(Vector3, Vector3)>(&Quaternion::LookRotation)>("LookRotation")
        .Method<static_cast<Quaternion (*)(Vector3)>(&Quaternion::LookRotation)>("LookRotation")
        .Method<&Quaternion::SlerpUnclamped>("SlerpUnclamped")
        .Method<&Quaternion::Lerp>("Lerp")
        .Method<&Quaternion::RotateTowards>("RotateTowards")
        .Method<&Quaternion::Angle>("Angle")
        .Method<&Quaternion::Inverse>("Inverse")
        .Method<static_cast<Quaternion (*)(float, float, float)>(&Quaternion::Euler)>("Euler")
        .Method<static_cast<Quaternion (*)(Vector3)>(&Quaternion::Euler)>("Euler")
        .Method<&Quaternion::Internal_ToEulerRad>("Internal_ToEulerRad", kMethodPrivate)
        .Method<&Quaternion::Internal_FromEulerRad>("Internal_FromEulerRad", kMethodPrivate)
        .Method<&Quaternion::Internal_MakePositive>("Internal_MakePositive", kMethodPrivate)
        .Method<&Quaternion::Dot>("Dot")
        .Method<static_cast<Quaternion (*)(Quaternion, Quaternion)>(&Quaternion::op_Multiply)>("op_Multiply")
        .Method<static_cast<Vector3 (*)(Quaternion, Vector3)>(&Quaternion::op_Multiply)>("op_Multiply")
        .Method<&Quaternion::op_Equality>("op_Equality")
        .Method<&Quaternion::op_Inequality>("op_Inequality");
}

// No constructor is entered; get_identity, Scale and TRS are among the entries for obtaining a
// matrix. Inversion appears under two names, get_inverse as the property accessor and Inverse as a
// method.
void RegisterMatrix4x4Members(ScriptClassBuilder<Matrix4x4>& b)
{
    // The two get_Item forms take one index or two. The const belongs to the member pointer's
    // type, so a cast without it would not match these const functions. op_Multiply needs no cast
    // because it has one form here, unlike the one in Quaternion.
    b.Method<static_cast<float (Matrix4x4::*)(int32_t) const>(&Matrix4x4::get_Item)>("get_Item")
        .Method<static_cast<float (Matrix4x4::*)(int32_t, int32_t) const>(&Matrix4x4::get_Item)>("get_Item")
        .Method<&Matrix4x4::GetColumn>("GetColumn")
        .Method<&Matrix4x4::Equals>("Equals")
        .Method<&Matrix4x4::GetHashCode>("GetHashCode")
        .Method<&Matrix4x4::ToString>("ToString")
        .Method<&Matrix4x4::MultiplyPoint3x4>("MultiplyPoint3x4")
        .Method<&Matrix4x4::get_inverse>("get_inverse")
        .Method<&Matrix4x4::get_identity>("get_identity")
        .Method<&Matrix4x4::Scale>("Scale")
        .Method<&Matrix4x4::TRS>("TRS")
        .Method<&Matrix4x4::Inverse>("Inverse")
        .Method<&Matrix4x4::op_Multiply>("op_Multiply");
}
