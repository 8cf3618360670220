// The 2D value records scripts and engine share (filter, hit, contact
// point) and the collision record's members.
#include "Scripts/Engine/Physics/Physics2DClasses.h"

#include <cmath>
#include <utility>
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"

namespace TarvoEngine
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // The leading :: selects the engine's global record of the same name. If the size or a
    // compared offset drifts on one side, the build stops. Just some members are compared, so the
    // order of those in between has to be kept in step by hand.
    static_assert(sizeof(ContactFilter2D) == sizeof(::ContactFilter2D) && offsetof(ContactFilter2D, m_LayerMask) == offsetof(::ContactFilter2D, m_LayerMask) &&
            offsetof(ContactFilter2D, m_MinDepth) == offsetof(::ContactFilter2D, m_MinDepth) &&
            offsetof(ContactFilter2D, m_MaxNormalAngle) == offsetof(::ContactFilter2D, m_MaxNormalAngle),
        "ContactFilter2D has the layout of the engine's filter");
    static_assert(sizeof(RaycastHit2D) == sizeof(::RaycastHit2D) && offsetof(RaycastHit2D, m_Normal) == offsetof(::RaycastHit2D, m_Normal) &&
            offsetof(RaycastHit2D, m_Distance) == offsetof(::RaycastHit2D, m_Distance) &&
            offsetof(RaycastHit2D, m_Fraction) == offsetof(::RaycastHit2D, m_Fraction) &&
            offsetof(RaycastHit2D, m_Collider) == offsetof(::RaycastHit2D, m_Collider),
        "RaycastHit2D has the layout of the engine's hit record");
    // m_Collider pairs with colliderInstanceID: the contact carries an integer ID, not a reference
    // to the collider.
    static_assert(sizeof(ContactPoint2D) == sizeof(ScriptContactPoint2D) && offsetof(ContactPoint2D, m_Normal) == offsetof(ScriptContactPoint2D, normal) &&
            offsetof(ContactPoint2D, m_RelativeVelocity) == offsetof(ScriptContactPoint2D, relativeVelocity) &&
            offsetof(ContactPoint2D, m_Separation) == offsetof(ScriptContactPoint2D, separation) &&
            offsetof(ContactPoint2D, m_Collider) == offsetof(ScriptContactPoint2D, colliderInstanceID) &&
            offsetof(ContactPoint2D, m_Enabled) == offsetof(ScriptContactPoint2D, enabled),
        "ContactPoint2D has the layout of the engine's contact record");
    // Collision2D has a base class, so its offsets count the base part too, and the engine's
    // record must begin with the same space.
    static_assert(sizeof(Collision2D) == sizeof(ScriptCollision2DRecord) && offsetof(Collision2D, m_Collider) == offsetof(ScriptCollision2DRecord, colliderInstanceID) &&
            offsetof(Collision2D, m_OtherRigidbody) == offsetof(ScriptCollision2DRecord, otherRigidbodyInstanceID) &&
            offsetof(Collision2D, m_Contacts) == offsetof(ScriptCollision2DRecord, contacts) &&
            offsetof(Collision2D, m_RelativeVelocity) == offsetof(ScriptCollision2DRecord, relativeVelocity) &&
            offsetof(Collision2D, m_Enabled) == offsetof(ScriptCollision2DRecord, enabled),
        "Collision2D has the layout of the engine's collision record");
#pragma GCC diagnostic pop

    namespace
    {
        // The largest finite float, used in place of infinity so that both depth limits stay
        // finite numbers.
        constexpr float kLargestFilterDepth = 3.4028235e38f;
        // Kept just below a full turn: a limit of 360 becomes 359.9999 and does not wrap round to
        // 0.
        constexpr float kLargestFilterAngle = 359.9999f;

        // Clamps and does not wrap: -10 gives 0, not 350, and 370 gives 359.9999. The caller picks
        // the NaN result, because a lower and an upper limit need opposite ends of the range.
        float ClampFilterAngle(float angle, float nanValue)
        {
            // Tested first, since both comparisons below are false for NaN and would return it
            // unchanged.
            if (std::isnan(angle))
                return nanValue;
            return angle < 0.0f ? 0.0f : (angle > kLargestFilterAngle ? kLargestFilterAngle : angle);
        }
    }

    // The flag is raised together with the value, so a mask of 0 is an active filter too and not
    // the same as having none.
    void ContactFilter2D::SetLayerMask(int32_t layerMask)
    {
        m_LayerMask = layerMask;
        m_UseLayerMask = true;
    }

    // The limits may come in either order: SetDepth(5, -5) ends as -5 to 5.
    void ContactFilter2D::SetDepth(float minDepth, float maxDepth)
    {
        m_MinDepth = minDepth;
        m_MaxDepth = maxDepth;
        m_UseDepth = true;
        // Must follow both stores, as it may swap them. It also brings the angle limits into
        // range, whatever their use flags say.
        CheckConsistency();
    }

    void ContactFilter2D::CheckConsistency()
    {
        // Either infinity or NaN opens the lower end, so even a minimum of +infinity becomes the
        // lowest finite depth.
        if (!std::isfinite(m_MinDepth))
            m_MinDepth = -kLargestFilterDepth;
        if (!std::isfinite(m_MaxDepth))
            m_MaxDepth = kLargestFilterDepth;
        // Both limits are finite by now, so the comparison cannot be defeated by NaN.
        if (m_MaxDepth < m_MinDepth)
            std::swap(m_MinDepth, m_MaxDepth);
        // NaN widens the range to its end, but infinity is clamped like a number: a minimum of
        // +infinity becomes 359.9999.
        m_MinNormalAngle = ClampFilterAngle(m_MinNormalAngle, 0.0f);
        m_MaxNormalAngle = ClampFilterAngle(m_MaxNormalAngle, kLargestFilterAngle);
        // Ordered after clamping: 90 and -30 are first clamped to 90 and 0, then swapped to 0 and
        // 90.
        if (m_MinNormalAngle > m_MaxNormalAngle)
            std::swap(m_MinNormalAngle, m_MaxNormalAngle);
    }

    // Packs the loose arguments of the older query overloads into a filter. Layer mask and depth
    // are switched on, while the normal-angle tests keep their default of off.
    ContactFilter2D ContactFilter2D::CreateLegacyFilter(int32_t layerMask, float minDepth, float maxDepth)
    {
        ContactFilter2D filter;
        // Read at creation, so a later change of the global setting does not reach a filter
        // already built.
        filter.m_UseTriggers = Physics2D::get_queriesHitTriggers();
        filter.m_LayerMask = layerMask;
        filter.m_UseLayerMask = true;
        filter.m_UseDepth = true;
        filter.m_MinDepth = minDepth;
        filter.m_MaxDepth = maxDepth;
        filter.CheckConsistency();
        return filter;
    }

    // The record stores integer IDs, so each of these getters looks the object up anew on every
    // call.
    Ref<Collider2D> Collision2D::get_collider() { return Physics2D::GetColliderFromInstanceID(m_Collider); }
    Ref<Collider2D> Collision2D::get_otherCollider() { return Physics2D::GetColliderFromInstanceID(m_OtherCollider); }
    Ref<Rigidbody2D> Collision2D::get_rigidbody() { return Physics2D::GetRigidbodyFromInstanceID(m_Rigidbody); }
    Ref<Rigidbody2D> Collision2D::get_otherRigidbody() { return Physics2D::GetRigidbodyFromInstanceID(m_OtherRigidbody); }

    // The body is looked up once and kept, so the object tested is the one used. Without a body,
    // the collider ID has to resolve, because its result is used untested.
    Ref<Transform> Collision2D::get_transform()
    {
        Ref<Rigidbody2D> rigidbody = get_rigidbody();
        return Object::op_Inequality(rigidbody, nullptr) ? rigidbody->get_transform() : get_collider()->get_transform();
    }

    Ref<GameObject> Collision2D::get_gameObject()
    {
        Ref<Rigidbody2D> rigidbody = get_rigidbody();
        return Object::op_Inequality(rigidbody, nullptr) ? rigidbody->get_gameObject() : get_collider()->get_gameObject();
    }
}
