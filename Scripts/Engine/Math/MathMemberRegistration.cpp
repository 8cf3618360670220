#include "Scripts/Engine/Math/MathMemberRegistration.h"

#include "Scripts/Engine/Math/Vector3.h"

using namespace TarvoEngine;

void RegisterVector3Members(ScriptClassBuilder<Vector3>& b)
{
    using Binary = Vector3 (*)(Vector3, Vector3);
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
