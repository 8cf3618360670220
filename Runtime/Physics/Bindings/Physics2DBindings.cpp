// The 2D internal calls the game uses: the query settings, the instance-ID
// lookups, rigid-body velocity, the collider's trigger flag, offset and
// material, and the box's size.
#include "Runtime/Physics/Bindings/PhysicsBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // Scripts pass any ID: only an object of the asked class (derived ones
    // included) is answered, loaded when it is not in memory yet; 0, a
    // missing object and another class give null.
    template<class T>
    ScriptObject* WrapperOfInstanceID(int32_t instanceID)
    {
        // Converting the PPtr to a raw pointer does the lookup, the load and the class check. A
        // box collider's ID passes for Collider2D, as the box class derives from it, and gives
        // null for Rigidbody2D.
        T* object = PPtr<T>(instanceID);
        return WrapperOf(object);
    }

    bool GetQueriesHitTriggers2D()
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Without a settings object the answer is false, so the call is valid even when the 2D
        // settings are not there.
        return settings != nullptr && settings->m_QueriesHitTriggers;
    }

    // Both helpers raise for a null or dead receiver instead of returning, so the references they
    // give can be used without a check.
    Rigidbody2D& Body2DOf(ScriptObject* self) { return *NativeOrRaise<Rigidbody2D>(self); }
    Collider2D& Collider2DOf(ScriptObject* self) { return *NativeOrRaise<Collider2D>(self); }

    void GetVelocity2D(ScriptObject* self, Vector2f* out) { *out = Body2DOf(self).GetVelocity(); }
    void SetVelocity2D(ScriptObject* self, Vector2f* value) { Body2DOf(self).SetVelocity(*value); }
    bool GetIsTrigger2D(ScriptObject* self) { return Collider2DOf(self).m_IsTrigger; }
    // Reads take the field directly, but writes go through the collider's setter. Assigning the
    // field here would skip whatever the setter does besides storing the value.
    void SetIsTrigger2D(ScriptObject* self, bool value) { Collider2DOf(self).SetIsTrigger(value); }
    void GetOffset2D(ScriptObject* self, Vector2f* out) { *out = Collider2DOf(self).m_Offset; }
    void SetOffset2D(ScriptObject* self, Vector2f* value) { Collider2DOf(self).SetOffset(*value); }
    ScriptObject* GetSharedMaterial2D(ScriptObject* self)
    {
        // The collider holds its material as a reference by instance ID, so the lookup goes
        // through the ID. A material not yet in memory is loaded, and ID 0 gives a null reference.
        return WrapperOfInstanceID<PhysicsMaterial2D>(Collider2DOf(self).m_Material.GetInstanceID());
    }
    void SetSharedMaterial2D(ScriptObject* self, ScriptObject* material)
    {
        // The receiver is resolved first, so a dead collider raises before the material is looked
        // at.
        Collider2D& collider = Collider2DOf(self);
        // A null material turns into instance ID 0, which clears the collider's material.
        collider.SetMaterial(PPtr<PhysicsMaterial2D>(Scripting::GetInstanceIDFromObject(ToScriptingObject(material))));
    }
    // The size belongs to BoxCollider2D, so the receiver is resolved as that class and not through
    // Collider2DOf.
    void GetBoxSize2D(ScriptObject* self, Vector2f* out) { *out = NativeOrRaise<BoxCollider2D>(self)->GetSize(); }
    void SetBoxSize2D(ScriptObject* self, Vector2f* value) { NativeOrRaise<BoxCollider2D>(self)->SetSize(*value); }
}

void RegisterPhysics2DInternalCalls()
{
    RegisterInternalCall("TarvoEngine.Physics2D::get_queriesHitTriggers", &GetQueriesHitTriggers2D);
    // Each instantiation is a function of its own, and its template argument decides which class
    // the ID must belong to.
    RegisterInternalCall("TarvoEngine.Physics2D::GetRigidbodyFromInstanceID", &WrapperOfInstanceID<Rigidbody2D>);
    RegisterInternalCall("TarvoEngine.Physics2D::GetColliderFromInstanceID", &WrapperOfInstanceID<Collider2D>);
    RegisterInternalCall("TarvoEngine.Rigidbody2D::INTERNAL_get_velocity", &GetVelocity2D);
    RegisterInternalCall("TarvoEngine.Rigidbody2D::INTERNAL_set_velocity", &SetVelocity2D);
    RegisterInternalCall("TarvoEngine.Collider2D::get_isTrigger", &GetIsTrigger2D);
    RegisterInternalCall("TarvoEngine.Collider2D::set_isTrigger", &SetIsTrigger2D);
    RegisterInternalCall("TarvoEngine.Collider2D::INTERNAL_get_offset", &GetOffset2D);
    RegisterInternalCall("TarvoEngine.Collider2D::INTERNAL_set_offset", &SetOffset2D);
    RegisterInternalCall("TarvoEngine.Collider2D::get_sharedMaterial", &GetSharedMaterial2D);
    RegisterInternalCall("TarvoEngine.Collider2D::set_sharedMaterial", &SetSharedMaterial2D);
    RegisterInternalCall("TarvoEngine.BoxCollider2D::INTERNAL_get_size", &GetBoxSize2D);
    RegisterInternalCall("TarvoEngine.BoxCollider2D::INTERNAL_set_size", &SetBoxSize2D);
    // The queries are registered from here, so a caller needs this one function to install both
    // groups of 2D calls.
    RegisterPhysics2DQueryInternalCalls();
}
