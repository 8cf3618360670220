#pragma once
// The layouts the 2D physics shares with its script classes: the query
// filter and hit record scripts pass to and receive from the queries, and
// the collision report and its contact points the engine fills for a
// receiver. The script classes check their layout against these.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Collider2D;

// What a 2D query accepts (28 bytes).
struct ContactFilter2D
{
    bool m_UseTriggers;
    bool m_UseLayerMask;
    bool m_UseDepth;
    bool m_UseOutsideDepth;
    bool m_UseNormalAngle;
    bool m_UseOutsideNormalAngle;
    int32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    float m_MinNormalAngle;
    float m_MaxNormalAngle;
};
static_assert(sizeof(ContactFilter2D) == 28 && offsetof(ContactFilter2D, m_LayerMask) == 8, "the filter is 28 bytes, its mask at 8");

// One hit of a 2D query. Natively the collider is a pointer; a hit handed
// to scripts has it converted first.
struct RaycastHit2D
{
    Vector2f m_Centroid;
    Vector2f m_Point;
    Vector2f m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;
};
static_assert(offsetof(RaycastHit2D, m_Point) == 8 && offsetof(RaycastHit2D, m_Normal) == 16 && offsetof(RaycastHit2D, m_Distance) == 24 &&
        offsetof(RaycastHit2D, m_Fraction) == 28 && offsetof(RaycastHit2D, m_Collider) == 32 && sizeof(RaycastHit2D) == 40,
    "the hit record's fields sit where the script struct has them");

// One element of a 2D collision's contact array (56 bytes), oriented for
// the receiver.
struct ScriptContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    Vector2f relativeVelocity;
    float separation;
    float normalImpulse;
    float tangentImpulse;
    int32_t colliderInstanceID;
    int32_t otherColliderInstanceID;
    int32_t rigidbodyInstanceID;
    int32_t otherRigidbodyInstanceID;
    int32_t enabled;
};
static_assert(sizeof(ScriptContactPoint2D) == 56, "a 2D contact point is 56 bytes");

// The script object "Collision2D"; fields start after the two-word header.
struct ScriptCollision2DRecord
{
    uintptr_t header[2];
    int32_t colliderInstanceID;
    int32_t otherColliderInstanceID;
    int32_t rigidbodyInstanceID;
    int32_t otherRigidbodyInstanceID;
    ScriptingObjectPtr contacts;
    Vector2f relativeVelocity;
    int32_t enabled;
};
static_assert(offsetof(ScriptCollision2DRecord, colliderInstanceID) == 16 && offsetof(ScriptCollision2DRecord, contacts) == 32 &&
        offsetof(ScriptCollision2DRecord, relativeVelocity) == 40 && offsetof(ScriptCollision2DRecord, enabled) == 48,
    "fields start after the script object header");
