// The names of the physics internal calls, and how a script call resolves
// them: in a process of its own, so that no other test has resolved a call
// before these count the lookups.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"

namespace
{
    // One expected binding: the full call name with its parameter list, and the signature made
    // from the matching native types. The name points at a string literal, so a row owns nothing
    // and can be copied freely.
    struct NameRow
    {
        const char* name;
        InternalCallSignature signature;
    };

    // F is a function type that no argument could reveal, so each row spells it out. The native
    // types follow the name's list: a by-reference struct becomes a pointer, an enum an int32_t, a
    // script object or array O. In Row<void(O, Vector3f*, int32_t)> for AddForce, these are the
    // body, the force vector and the ForceMode.
    template<class F>
    NameRow Row(const char* name)
    {
        return { name, InternalCallSignatureOf<F>() };
    }

    // Short for a script object reference, as parameter or result. A signature says no more than
    // this about the object's class; the class appears just in the name's parameter list.
    typedef ScriptObject* O;

    // Every call registered here, asked for as the script side asks: with
    // its parameter list and the script side's types.
    TEST(PhysicsBindingNames, EveryRowResolvesWithItsParameterList)
    {
        // Instance calls come in two shapes. Rigidbody::INTERNAL_get_velocity lists one parameter
        // but has two in its signature, because the object itself comes first and is not listed.
        // The INTERNAL_CALL_ names on instance classes list the object as well, so there the list
        // and the signature have the same length. A new row must follow the shape of its name.
        const NameRow rows[] = {
            Row<void(Vector3f*)>("TarvoEngine.Physics::INTERNAL_get_gravity(TarvoEngine.Vector3&)"),
            Row<O(Vector3f*, Vector3f*, float, int32_t, int32_t)>("TarvoEngine.Physics::INTERNAL_CALL_RaycastAll(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Int32,TarvoEngine.QueryTriggerInteraction)"),
            Row<O(Vector3f*, float, int32_t, int32_t)>("TarvoEngine.Physics::INTERNAL_CALL_OverlapSphere(TarvoEngine.Vector3&,System.Single,System.Int32,TarvoEngine.QueryTriggerInteraction)"),
            Row<bool(Vector3f*, Vector3f*, RaycastHit*, float, int32_t, int32_t)>("TarvoEngine.Physics::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.RaycastHit&,System.Single,System.Int32,TarvoEngine.QueryTriggerInteraction)"),
            Row<bool(Vector3f*, Vector3f*, float, int32_t, int32_t)>("TarvoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Int32,TarvoEngine.QueryTriggerInteraction)"),
            Row<void(O, Vector3f*)>("TarvoEngine.Rigidbody::INTERNAL_get_velocity(TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.Rigidbody::INTERNAL_set_velocity(TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.Rigidbody::INTERNAL_set_angularVelocity(TarvoEngine.Vector3&)"),
            Row<void(O, float)>("TarvoEngine.Rigidbody::set_drag(System.Single)"),
            Row<void(O, float)>("TarvoEngine.Rigidbody::set_angularDrag(System.Single)"),
            Row<void(O, bool)>("TarvoEngine.Rigidbody::set_freezeRotation(System.Boolean)"),
            Row<void(O, int32_t)>("TarvoEngine.Rigidbody::set_constraints(TarvoEngine.RigidbodyConstraints)"),
            Row<void(O, Vector3f*, int32_t)>("TarvoEngine.Rigidbody::INTERNAL_CALL_AddForce(TarvoEngine.Rigidbody,TarvoEngine.Vector3&,TarvoEngine.ForceMode)"),
            Row<void(O, float, Vector3f*, float, float, int32_t)>("TarvoEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(TarvoEngine.Rigidbody,System.Single,TarvoEngine.Vector3&,System.Single,System.Single,TarvoEngine.ForceMode)"),
            Row<bool(O)>("TarvoEngine.Collider::get_enabled()"),
            Row<void(O, bool)>("TarvoEngine.Collider::set_enabled(System.Boolean)"),
            Row<O(O)>("TarvoEngine.Collider::get_attachedRigidbody()"),
            Row<bool(O)>("TarvoEngine.Collider::get_isTrigger()"),
            Row<void(O, bool)>("TarvoEngine.Collider::set_isTrigger(System.Boolean)"),
            Row<O(O)>("TarvoEngine.Collider::get_sharedMaterial()"),
            Row<void(O, O)>("TarvoEngine.Collider::set_sharedMaterial(TarvoEngine.PhysicMaterial)"),
            Row<void(O, AABB*)>("TarvoEngine.Collider::INTERNAL_get_bounds(TarvoEngine.Bounds&)"),
            Row<bool(O, Ray*, RaycastHit*, float)>("TarvoEngine.Collider::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Collider,TarvoEngine.Ray&,TarvoEngine.RaycastHit&,System.Single)"),
            Row<void(O, Vector3f*)>("TarvoEngine.BoxCollider::INTERNAL_get_center(TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.BoxCollider::INTERNAL_set_center(TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.BoxCollider::INTERNAL_get_size(TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.BoxCollider::INTERNAL_set_size(TarvoEngine.Vector3&)"),
            Row<void(O, float)>("TarvoEngine.SphereCollider::set_radius(System.Single)"),
            Row<void(O, float)>("TarvoEngine.CapsuleCollider::set_radius(System.Single)"),
            Row<int32_t(O, Vector3f*)>("TarvoEngine.CharacterController::INTERNAL_CALL_Move(TarvoEngine.CharacterController,TarvoEngine.Vector3&)"),
            Row<void(O, Vector3f*)>("TarvoEngine.CharacterController::INTERNAL_get_velocity(TarvoEngine.Vector3&)"),
            Row<float(O)>("TarvoEngine.CharacterController::get_radius()"),
            Row<float(O)>("TarvoEngine.CharacterController::get_height()"),
            Row<void(O, Vector3f*)>("TarvoEngine.CharacterController::INTERNAL_get_center(TarvoEngine.Vector3&)"),
            Row<float(O)>("TarvoEngine.CharacterController::get_slopeLimit()"),
            Row<float(O)>("TarvoEngine.CharacterController::get_stepOffset()"),
            Row<bool()>("TarvoEngine.Physics2D::get_queriesHitTriggers()"),
            Row<O(int32_t)>("TarvoEngine.Physics2D::GetRigidbodyFromInstanceID(System.Int32)"),
            Row<O(int32_t)>("TarvoEngine.Physics2D::GetColliderFromInstanceID(System.Int32)"),
            Row<void(Vector2f*, Vector2f*, float, ContactFilter2D*, RaycastHit2D*)>("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Single,TarvoEngine.ContactFilter2D&,TarvoEngine.RaycastHit2D&)"),
            Row<int32_t(Vector2f*, Vector2f*, float, ContactFilter2D*, O)>("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_RaycastNonAlloc(TarvoEngine.Vector2&,TarvoEngine.Vector2&,System.Single,TarvoEngine.ContactFilter2D&,TarvoEngine.RaycastHit2D[])"),
            Row<O(Ray*, float, int32_t)>("TarvoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(TarvoEngine.Ray&,System.Single,System.Int32)"),
            Row<O(Vector2f*, float, ContactFilter2D*)>("TarvoEngine.Physics2D::INTERNAL_CALL_Internal_OverlapCircle(TarvoEngine.Vector2&,System.Single,TarvoEngine.ContactFilter2D&)"),
            Row<void(O, Vector2f*)>("TarvoEngine.Rigidbody2D::INTERNAL_get_velocity(TarvoEngine.Vector2&)"),
            Row<void(O, Vector2f*)>("TarvoEngine.Rigidbody2D::INTERNAL_set_velocity(TarvoEngine.Vector2&)"),
            Row<bool(O)>("TarvoEngine.Collider2D::get_isTrigger()"),
            Row<void(O, bool)>("TarvoEngine.Collider2D::set_isTrigger(System.Boolean)"),
            Row<void(O, Vector2f*)>("TarvoEngine.Collider2D::INTERNAL_get_offset(TarvoEngine.Vector2&)"),
            Row<void(O, Vector2f*)>("TarvoEngine.Collider2D::INTERNAL_set_offset(TarvoEngine.Vector2&)"),
            Row<O(O)>("TarvoEngine.Collider2D::get_sharedMaterial()"),
            Row<void(O, O)>("TarvoEngine.Collider2D::set_sharedMaterial(TarvoEngine.PhysicsMaterial2D)"),
            Row<void(O, Vector2f*)>("TarvoEngine.BoxCollider2D::INTERNAL_get_size(TarvoEngine.Vector2&)"),
            Row<void(O, Vector2f*)>("TarvoEngine.BoxCollider2D::INTERNAL_set_size(TarvoEngine.Vector2&)"),
        };
        for (const NameRow& row : rows)
        {
            // Stays null when the lookup raises, which is how a failed row is told from a resolved
            // one below.
            const InternalCallEntry* entry = nullptr;
            try
            {
                // Both the name with its list and the signature are handed over, so a row can fail
                // although a call of that name is registered.
                entry = InternalCalls::Resolve(row.name, row.signature);
            }
            catch (ScriptObject*)
            {
                // The exception was caught as a plain object and is not looked at. It has to be
                // cleared by hand, or it would still count as in flight when the next row is
                // resolved.
                ScriptRuntime::SetExceptionInFlight(nullptr);
            }
            // An expectation rather than an assertion: the loop goes on after a failure, and one
            // run lists every name that does not resolve.
            EXPECT_NE(nullptr, entry) << row.name;
        }
    }

    // The message of the MissingMethodException the body raises; "<none>"
    // without one.
    template<class Body>
    std::string MissingMethodMessage(Body body)
    {
        std::string text = "<none>";
        try
        {
            body();
        }
        catch (MissingMethodException* exception)
        {
            // Copied into a std::string here, so the text no longer depends on the exception
            // object once the in-flight exception is cleared.
            text = exception->GetMessage()->ToUTF8().c_str();
        }
        // Reached both after a normal return and after the catch. An exception of another class is
        // not caught here and passes on to the test.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return text;
    }

    // A missing call raises on every use, naming the call; only a found one
    // is kept. The missing one is a name this module does not register.
    TEST(PhysicsBindingNames, OnlySuccessfulLookupsAreKept)
    {
        ScriptFrameScope frame;
        // Static and declared outside the loop, so both attempts go through the same slot. A
        // second lookup then shows that the failure was not stored, and not merely that a new slot
        // was used.
        static ICall<void(Vector3f*)> s_Missing{ "TarvoEngine.Physics::INTERNAL_get_missingGravity(TarvoEngine.Vector3&)" };
        Vector3f unused;
        // One attempt would prove just that the call raises. The second one proves that it raises
        // again, and by way of a new lookup.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // Lookups are measured as a difference, so those made earlier, such as the ones of the
            // table test above, do not disturb the count.
            const uint64_t before = InternalCalls::GetResolutionCount();
            const std::string message = MissingMethodMessage([&] { s_Missing(&unused); });
            // The search is for the full name with its parameter list, so a message that gave just
            // the class and method would fail.
            EXPECT_NE(std::string::npos, message.find("TarvoEngine.Physics::INTERNAL_get_missingGravity(TarvoEngine.Vector3&)")) << message;
            EXPECT_EQ(before + 1, InternalCalls::GetResolutionCount()) << "looked up again on attempt " << attempt;
        }
        // The script members' own slots: looked up on the first call only.
        const uint64_t before = InternalCalls::GetResolutionCount();
        // Two calls but one expected lookup: the first fills the member's slot and the second
        // reuses it. This holds only if nothing in the process has called get_gravity before; with
        // the slot already filled the difference would be 0. The table test resolves the same
        // name, but it calls Resolve directly and not through this member.
        TarvoEngine::Physics::get_gravity();
        TarvoEngine::Physics::get_gravity();
        EXPECT_EQ(before + 1, InternalCalls::GetResolutionCount());
    }
}
