/*
 * Adds the script-visible operations of the small math value types to registrations that are
 * already open. RegisterEngineValueTypes calls each function once, passing a builder on which the
 * type's fields have been declared, so nothing here creates a class or describes a layout. Every
 * entry pairs a native function, given as a template argument, with the name scripts know it by.
 * The functions share no state and do not depend on one another's order.
 */
#include "Scripts/Engine/Math/SmallTypeMemberRegistration.h"

#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"

using namespace TarvoEngine;

void RegisterColorMembers(ScriptClassBuilder<Color>& b)
{
    // Color::Ctor is overloaded, and an overloaded name cannot be a template argument by itself,
    // so each cast picks one function by its exact signature. Both entries share the name .ctor
    // and differ only in their parameter lists.
    b.Method<static_cast<void (Color::*)(float, float, float, float)>(&Color::Ctor)>(".ctor")
        .Method<static_cast<void (Color::*)(float, float, float)>(&Color::Ctor)>(".ctor")
        .Method<&Color::op_Addition>("op_Addition")
        .Method<&Color::op_Subtraction>("op_Subtraction")
        .Method<&Color::op_Multiply>("op_Multiply")
        .Method<&Color::op_Equality>("op_Equality")
        .Method<&Color::op_Inequality>("op_Inequality")
        .Method<&Color::Lerp>("Lerp")
        .Method<&Color::op_Implicit>("op_Implicit")
        .Method<&Color::Equals>("Equals")
        .Method<&Color::GetHashCode>("GetHashCode")
        .Method<&Color::ToString>("ToString")
        .Method<&Color::get_red>("get_red")
        .Method<&Color::get_green>("get_green")
        .Method<&Color::get_blue>("get_blue")
        .Method<&Color::get_white>("get_white")
        .Method<&Color::get_black>("get_black")
        .Method<&Color::get_yellow>("get_yellow")
        .Method<&Color::get_cyan>("get_cyan")
        .Method<&Color::get_clear>("get_clear")
        .Method<&Color::get_gray>("get_gray")
        .Method<&Color::get_grey>("get_grey");
}

void RegisterColor32Members(ScriptClassBuilder<Color32>& b)
{
    // The two op_Implicit entries run in opposite directions, Color to Color32 first and Color32
    // to Color second. The cast has to match both the parameter and the return type of the
    // overload, or it does not compile.
    b.Method<&Color32::Ctor>(".ctor")
        .Method<static_cast<Color32 (*)(Color)>(&Color32::op_Implicit)>("op_Implicit")
        .Method<static_cast<Color (*)(Color32)>(&Color32::op_Implicit)>("op_Implicit")
        .Method<&Color32::ToString>("ToString");
}

void RegisterBoundsMembers(ScriptClassBuilder<Bounds>& b)
{
    // Center, extents and size are entered with both accessors, while min and max have getters
    // only.
    b.Method<&Bounds::Ctor>(".ctor")
        .Method<&Bounds::get_center>("get_center")
        .Method<&Bounds::set_center>("set_center")
        .Method<&Bounds::get_extents>("get_extents")
        .Method<&Bounds::set_extents>("set_extents")
        .Method<&Bounds::get_size>("get_size")
        .Method<&Bounds::set_size>("set_size")
        .Method<&Bounds::get_min>("get_min")
        .Method<&Bounds::get_max>("get_max")
        .Method<&Bounds::SetMinMax>("SetMinMax")
        .Method<&Bounds::Encapsulate>("Encapsulate")
        .Method<&Bounds::op_Equality>("op_Equality")
        .Method<&Bounds::op_Inequality>("op_Inequality")
        .Method<&Bounds::Equals>("Equals")
        .Method<&Bounds::GetHashCode>("GetHashCode")
        .Method<&Bounds::ToString>("ToString");
}

void RegisterLayerMaskMembers(ScriptClassBuilder<LayerMask>& b)
{
    // Both conversions are static, so the casts use plain function pointers instead of pointers to
    // members. The first reads the mask out as an int32_t, the second builds a LayerMask from one.
    b.Method<static_cast<int32_t (*)(LayerMask)>(&LayerMask::op_Implicit)>("op_Implicit")
        .Method<static_cast<LayerMask (*)(int32_t)>(&LayerMask::op_Implicit)>("op_Implicit")
        .Method<&LayerMask::NameToLayer>("NameToLayer")
        .Method<&LayerMask::GetMask>("GetMask");
}

void RegisterRectMembers(ScriptClassBuilder<Rect>& b)
{
    // Contains and Overlaps have two overloads each, and const is part of the member pointer type,
    // so it must stay in their casts. OrderMinMax is the one entry flagged kMethodPrivate.
    b.Method<&Rect::Ctor>(".ctor")
        .Method<&Rect::MinMaxRect>("MinMaxRect")
        .Method<&Rect::get_x>("get_x")
        .Method<&Rect::set_x>("set_x")
        .Method<&Rect::get_y>("get_y")
        .Method<&Rect::set_y>("set_y")
        .Method<&Rect::get_width>("get_width")
        .Method<&Rect::set_width>("set_width")
        .Method<&Rect::get_height>("get_height")
        .Method<&Rect::set_height>("set_height")
        .Method<&Rect::get_position>("get_position")
        .Method<&Rect::get_size>("get_size")
        .Method<&Rect::get_center>("get_center")
        .Method<&Rect::get_min>("get_min")
        .Method<&Rect::get_max>("get_max")
        .Method<&Rect::get_xMin>("get_xMin")
        .Method<&Rect::set_xMin>("set_xMin")
        .Method<&Rect::get_yMin>("get_yMin")
        .Method<&Rect::set_yMin>("set_yMin")
        .Method<&Rect::get_xMax>("get_xMax")
        .Method<&Rect::set_xMax>("set_xMax")
        .Method<&Rect::get_yMax>("get_yMax")
        .Method<&Rect::set_yMax>("set_yMax")
        .Method<static_cast<bool (Rect::*)(Vector2) const>(&Rect::Contains)>("Contains")
        .Method<static_cast<bool (Rect::*)(Vector3) const>(&Rect::Contains)>("Contains")
        .Method<static_cast<bool (Rect::*)(Rect) const>(&Rect::Overlaps)>("Overlaps")
        .Method<static_cast<bool (Rect::*)(Rect, bool) const>(&Rect::Overlaps)>("Overlaps")
        .Method<&Rect::OrderMinMax>("OrderMinMax", kMethodPrivate)
        .Method<&Rect::op_Equality>("op_Equality")
        .Method<&Rect::op_Inequality>("op_Inequality")
        .Method<&Rect::Equals>("Equals")
        .Method<&Rect::GetHashCode>("GetHashCode")
        .Method<&Rect::ToString>("ToString");
}

// The qualified name keeps meaning this Ray even if some header declares a global one, which would
// make the short name ambiguous under the using directive.
void RegisterRayMembers(ScriptClassBuilder<TarvoEngine::Ray>& b)
{
    b.Method<&TarvoEngine::Ray::Ctor>(".ctor")
        .Method<&TarvoEngine::Ray::get_origin>("get_origin")
        .Method<&TarvoEngine::Ray::set_origin>("set_origin")
        .Method<&TarvoEngine::Ray::get_direction>("get_direction")
        .Method<&TarvoEngine::Ray::GetPoint>("GetPoint")
        .Method<&TarvoEngine::Ray::ToString>("ToString");
}

void RegisterPlaneMembers(ScriptClassBuilder<TarvoEngine::Plane>& b)
{
    // Raycast returns a bool and also writes a distance through its float argument, so its entry
    // covers two results.
    b.Method<&TarvoEngine::Plane::Ctor>(".ctor")
        .Method<&TarvoEngine::Plane::get_normal>("get_normal")
        .Method<&TarvoEngine::Plane::get_distance>("get_distance")
        .Method<&TarvoEngine::Plane::Raycast>("Raycast");
}
