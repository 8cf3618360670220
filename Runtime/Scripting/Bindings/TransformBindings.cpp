/*
 * Carries the script Transform's calls to the engine's Transform. Each call first resolves the
 * script wrapper to its native transform, raising for a null or dead receiver, then reads or
 * writes through the pointers the script passed, and turns resulting transforms back into
 * wrappers. Parents are resolved leniently when reparenting, where null means no parent, but
 * strictly in the child check. Only the look-at call has geometry of its own here; the rest is
 * left to the engine. No state is kept between calls.
 */
#include "Runtime/Scripting/Bindings/TransformBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // Turns the transform to face the world position with the world up: the
    // look rotation when one exists, else (the direction along up) the
    // shortest arc from forward; nothing at the transform's own position.
    void LookAtWorldPosition(Transform& transform, const Vector3f& position, const Vector3f& up)
    {
        const Vector3f direction = position - transform.GetPosition();
        Quaternionf rotation;
        // Failure covers two cases, which the length test below tells apart: no direction at all,
        // and a direction along up.
        if (LookRotationToQuaternion(direction, up, rotation))
        {
            transform.SetRotation(rotation);
            return;
        }
        const float length = Magnitude(direction);
        // Written as a negation so that a NaN length also leaves the rotation alone. It also keeps
        // the division below away from zero.
        if (!(length > 1e-5f))
            return;
        // The direction runs along up: turn forward onto it by the shortest arc.
        Matrix3x3f turn;
        // The arc is taken between unit vectors, hence the division. From (1, 1, 1) to (1, 5, 1)
        // the direction is (0, 4, 0), its unit vector (0, 1, 0), and forward z turns 90 degrees
        // about x to reach it.
        turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction / length);
        MatrixToQuaternion(turn, rotation);
        transform.SetRotation(rotation);
    }

    using Bindings::WrapperOf;

    // Raising leaves the calling function, so the dereference is not reached without a live
    // transform. Callers can use the result without a null check.
    Transform& Self(ScriptObject* self) { return *Bindings::NativeOrRaise<Transform>(self); }

    // A null or dead wrapper stands for no transform.
    Transform* TransformOrNull(ScriptObject* wrapper) { return Bindings::NativeOrNull<Transform>(wrapper); }

    // In this and the getters below, the receiver is resolved before the result is stored, so a
    // raise leaves the caller's value untouched.
    void GetPosition(ScriptObject* self, Vector3f* out) { *out = Self(self).GetPosition(); }
    void SetPosition(ScriptObject* self, Vector3f* value) { Self(self).SetPosition(*value); }
    void GetLocalPosition(ScriptObject* self, Vector3f* out) { *out = Self(self).GetLocalPosition(); }
    void SetLocalPosition(ScriptObject* self, Vector3f* value) { Self(self).SetLocalPosition(*value); }
    void GetRotation(ScriptObject* self, Quaternionf* out) { *out = Self(self).GetRotation(); }
    void SetRotation(ScriptObject* self, Quaternionf* value) { Self(self).SetRotation(*value); }
    void GetLocalRotation(ScriptObject* self, Quaternionf* out) { *out = Self(self).GetLocalRotation(); }
    void SetLocalRotation(ScriptObject* self, Quaternionf* value) { Self(self).SetLocalRotation(*value); }
    void GetLocalScale(ScriptObject* self, Vector3f* out) { *out = Self(self).GetLocalScale(); }
    void SetLocalScale(ScriptObject* self, Vector3f* value) { Self(self).SetLocalScale(*value); }
    void GetWorldToLocalMatrix(ScriptObject* self, Matrix4x4f* out) { *out = Self(self).GetWorldToLocalMatrix(); }
    void GetLocalToWorldMatrix(ScriptObject* self, Matrix4x4f* out) { *out = Self(self).GetLocalToWorldMatrix(); }

    // A root has no parent and gives a null wrapper.
    ScriptObject* GetParent(ScriptObject* self) { return WrapperOf(Self(self).GetParent()); }
    // The script's parent property: it acts like SetParent with worldPositionStays true. The
    // engine may refuse a parent, such as a descendant of the transform; the hierarchy then stays
    // as it was and the script is not told.
    void SetParentKeepingWorld(ScriptObject* self, ScriptObject* parent) { Self(self).SetParent(TransformOrNull(parent), kWorldPositionStays); }
    // With false the local values are kept, so the transform moves in the world to the same
    // placement relative to its new parent.
    void SetParent(ScriptObject* self, ScriptObject* parent, bool worldPositionStays)
    {
        Self(self).SetParent(TransformOrNull(parent), worldPositionStays ? kWorldPositionStays : kLocalValuesStay);
    }

    void RotateAroundInternal(ScriptObject* self, Vector3f* axis, float angle) { Self(self).RotateAround(*axis, angle); }
    void LookAt(ScriptObject* self, Vector3f* position, Vector3f* up) { LookAtWorldPosition(Self(self), *position, *up); }
    // Directions are turned but not scaled or moved, unlike the points below, which go through the
    // full placement.
    void TransformDirection(ScriptObject* self, Vector3f* direction, Vector3f* out) { *out = Self(self).TransformDirection(*direction); }
    void InverseTransformDirection(ScriptObject* self, Vector3f* direction, Vector3f* out) { *out = Self(self).InverseTransformDirection(*direction); }
    void TransformPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = Self(self).TransformPoint(*point); }
    void InverseTransformPoint(ScriptObject* self, Vector3f* point, Vector3f* out) { *out = Self(self).InverseTransformPoint(*point); }

    int32_t GetChildCount(ScriptObject* self) { return Self(self).GetChildrenCount(); }
    // SetSiblingIndex leaves a root alone.
    void SetAsFirstSibling(ScriptObject* self) { Self(self).SetSiblingIndex(0, true); }
    // Gives null when nothing matches the path. The false argument lets inactive objects be found
    // too. The UTF-8 temporary lives until the end of the whole expression, so its character
    // pointer holds for the duration of the search.
    ScriptObject* Find(ScriptObject* self, const Ref<String>& path)
    {
        Transform& transform = Self(self);
        return WrapperOf(transform.Find(Bindings::ToUTF8(path.GetObject()).c_str(), false));
    }
    // A transform counts as a child of itself. The parent goes through Self as well, so a null or
    // dead one raises here instead of meaning no parent.
    bool IsChildOf(ScriptObject* self, ScriptObject* parent)
    {
        Transform& transform = Self(self);
        return transform.IsChildOrSameTransform(Self(parent));
    }
    // Reading does not clear the flag; the script does that by setting it to false.
    bool GetHasChanged(ScriptObject* self) { return Self(self).GetHasChanged(); }
    void SetHasChanged(ScriptObject* self, bool changed) { Self(self).SetHasChanged(changed); }
    ScriptObject* GetChild(ScriptObject* self, int32_t index)
    {
        Transform& transform = Self(self);
        // Valid indices run from 0 to the count less one: with two children, -1 and 2 raise. The
        // raise leaves the function, so GetChild sees valid indices only.
        if (index < 0 || index >= transform.GetChildrenCount())
            Scripting::RaiseTarvoException("Transform child out of bounds");
        return WrapperOf(transform.GetChild(index));
    }
}

void RegisterTransformBindings()
{
    // The strings must match the script side's declarations exactly, parameter types included.
    // Instance calls leave the receiver out of the list, although the native function takes it as
    // its first parameter.
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)", &GetPosition);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_set_position(TarvoEngine.Vector3&)", &SetPosition);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_localPosition(TarvoEngine.Vector3&)", &GetLocalPosition);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_set_localPosition(TarvoEngine.Vector3&)", &SetLocalPosition);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_rotation(TarvoEngine.Quaternion&)", &GetRotation);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_set_rotation(TarvoEngine.Quaternion&)", &SetRotation);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_localRotation(TarvoEngine.Quaternion&)", &GetLocalRotation);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)", &SetLocalRotation);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_localScale(TarvoEngine.Vector3&)", &GetLocalScale);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_set_localScale(TarvoEngine.Vector3&)", &SetLocalScale);
    RegisterInternalCall("TarvoEngine.Transform::get_parentInternal()", &GetParent);
    RegisterInternalCall("TarvoEngine.Transform::set_parentInternal(TarvoEngine.Transform)", &SetParentKeepingWorld);
    RegisterInternalCall("TarvoEngine.Transform::SetParent(TarvoEngine.Transform,System.Boolean)", &SetParent);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_worldToLocalMatrix(TarvoEngine.Matrix4x4&)", &GetWorldToLocalMatrix);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_get_localToWorldMatrix(TarvoEngine.Matrix4x4&)", &GetLocalToWorldMatrix);
    // The INTERNAL_CALL_ names do list the receiver, as the first TarvoEngine.Transform. The
    // native functions have the same shape either way.
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(TarvoEngine.Transform,TarvoEngine.Vector3&,System.Single)", &RotateAroundInternal);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_LookAt(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &LookAt);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_TransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &TransformDirection);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_InverseTransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)",
        &InverseTransformDirection);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_TransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &TransformPoint);
    RegisterInternalCall("TarvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)",
        &InverseTransformPoint);
    RegisterInternalCall("TarvoEngine.Transform::get_childCount()", &GetChildCount);
    RegisterInternalCall("TarvoEngine.Transform::SetAsFirstSibling()", &SetAsFirstSibling);
    RegisterInternalCall("TarvoEngine.Transform::Find(System.String)", &Find);
    RegisterInternalCall("TarvoEngine.Transform::IsChildOf(TarvoEngine.Transform)", &IsChildOf);
    RegisterInternalCall("TarvoEngine.Transform::get_hasChanged()", &GetHasChanged);
    RegisterInternalCall("TarvoEngine.Transform::set_hasChanged(System.Boolean)", &SetHasChanged);
    RegisterInternalCall("TarvoEngine.Transform::GetChild(System.Int32)", &GetChild);
}
