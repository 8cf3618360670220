/*
 * Declares the engine's math value types to the script runtime, one statement per type. Each
 * statement opens the class by namespace and name and chains its fields; the resulting builder
 * then goes to the function that adds the type's operations, except for PropertyName and RangeInt,
 * which are completed in place. Because the field chain is the argument of that function, the
 * fields are on the builder before the first operation is added. Fields and operations have to
 * share one builder, as a type is opened only once.
 */
#include "Scripts/Engine/Math/ValueTypeRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/MathMemberRegistration.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/Math/PropertyName.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/RangeInt.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/SmallTypeMemberRegistration.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"

void RegisterEngineValueTypes(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Fields are listed in the order the struct declares them; a new one belongs at its own
    // position in the list, not at the end.
    RegisterVector2Members(r.Class<Vector2>("TarvoEngine", "Vector2").TARVO_FIELD(Vector2, x, kFieldPublic).TARVO_FIELD(Vector2, y, kFieldPublic));
    RegisterVector3Members(r.Class<Vector3>("TarvoEngine", "Vector3")
            .TARVO_FIELD(Vector3, x, kFieldPublic)
            .TARVO_FIELD(Vector3, y, kFieldPublic)
            .TARVO_FIELD(Vector3, z, kFieldPublic));
    RegisterVector4Members(r.Class<Vector4>("TarvoEngine", "Vector4")
            .TARVO_FIELD(Vector4, x, kFieldPublic)
            .TARVO_FIELD(Vector4, y, kFieldPublic)
            .TARVO_FIELD(Vector4, z, kFieldPublic)
            .TARVO_FIELD(Vector4, w, kFieldPublic));
    RegisterQuaternionMembers(r.Class<Quaternion>("TarvoEngine", "Quaternion")
            .TARVO_FIELD(Quaternion, x, kFieldPublic)
            .TARVO_FIELD(Quaternion, y, kFieldPublic)
            .TARVO_FIELD(Quaternion, z, kFieldPublic)
            .TARVO_FIELD(Quaternion, w, kFieldPublic));
    // Inside TARVO_FIELD, r names the colour's red field, not the registration parameter of the
    // same name.
    RegisterColorMembers(r.Class<Color>("TarvoEngine", "Color")
            .TARVO_FIELD(Color, r, kFieldPublic)
            .TARVO_FIELD(Color, g, kFieldPublic)
            .TARVO_FIELD(Color, b, kFieldPublic)
            .TARVO_FIELD(Color, a, kFieldPublic));
    RegisterColor32Members(r.Class<Color32>("TarvoEngine", "Color32")
            .TARVO_FIELD(Color32, r, kFieldPublic)
            .TARVO_FIELD(Color32, g, kFieldPublic)
            .TARVO_FIELD(Color32, b, kFieldPublic)
            .TARVO_FIELD(Color32, a, kFieldPublic));
    // Only the minimum corner and the size are stored, so the maximum edges exist solely as
    // accessors. With private fields, the registered operations are how scripts reach the values.
    RegisterRectMembers(r.Class<Rect>("TarvoEngine", "Rect")
            .TARVO_FIELD(Rect, m_XMin, kFieldPrivate)
            .TARVO_FIELD(Rect, m_YMin, kFieldPrivate)
            .TARVO_FIELD(Rect, m_Width, kFieldPrivate)
            .TARVO_FIELD(Rect, m_Height, kFieldPrivate));
    // Extents are half the size: a box 2 wide stores 1.
    RegisterBoundsMembers(r.Class<Bounds>("TarvoEngine", "Bounds").TARVO_FIELD(Bounds, m_Center, kFieldPrivate).TARVO_FIELD(Bounds, m_Extents, kFieldPrivate));
    // The first digit runs fastest, m00, m10, m20, m30 and then m01. Sorting the list into m00,
    // m01, m02 would break the match with the layout.
    RegisterMatrix4x4Members(r.Class<Matrix4x4>("TarvoEngine", "Matrix4x4")
            .TARVO_FIELD(Matrix4x4, m00, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m10, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m20, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m30, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m01, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m11, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m21, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m31, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m02, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m12, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m22, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m32, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m03, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m13, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m23, kFieldPublic)
            .TARVO_FIELD(Matrix4x4, m33, kFieldPublic));
    // Its single private field is exposed to scripts as an integer through the two op_Implicit
    // conversions.
    RegisterLayerMaskMembers(r.Class<LayerMask>("TarvoEngine", "LayerMask").TARVO_FIELD(LayerMask, m_Mask, kFieldPrivate));
    // This type is registered with its field alone and gets no operations here.
    r.Class<PropertyName>("TarvoEngine", "PropertyName").TARVO_FIELD(PropertyName, id, kFieldPrivate);
    using Ray = TarvoEngine::Ray;
    using Plane = TarvoEngine::Plane;
    // The aliases just above are block-scope declarations, so they hide any global Ray or Plane
    // and the short names are unambiguous from here on.
    RegisterRayMembers(r.Class<Ray>("TarvoEngine", "Ray").TARVO_FIELD(Ray, m_Origin, kFieldPrivate).TARVO_FIELD(Ray, m_Direction, kFieldPrivate));
    RegisterPlaneMembers(r.Class<Plane>("TarvoEngine", "Plane").TARVO_FIELD(Plane, m_Normal, kFieldPrivate).TARVO_FIELD(Plane, m_Distance, kFieldPrivate));
    // The end is computed from the two fields, 5 and 3 giving 8, so it is entered as a method and
    // not as a field.
    r.Class<RangeInt>("TarvoEngine", "RangeInt")
        .TARVO_FIELD(RangeInt, start, kFieldPublic)
        .TARVO_FIELD(RangeInt, length, kFieldPublic)
        .Method<&RangeInt::get_end>("get_end");
}
