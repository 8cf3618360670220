#pragma once
// The script API of the 2D physics members the game and the tile-map kit
// use: rigid-body velocity, the collider's trigger flag, offset and shared
// material, the box's size, the query settings and the instance-ID lookups
// the 2D collision record reads, and the 2D hit record.
#include <cstddef>
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class Rigidbody2D;
    class Collider2D;

    class PhysicsMaterial2D : public Object
    {
        TARVO_CLASS_NAMED(PhysicsMaterial2D, Object, "PhysicsMaterial2D", "TarvoEngine", kEngineImage)
    };

    class Physics2D : public ScriptObject
    {
        TARVO_CLASS_NAMED(Physics2D, ScriptObject, "Physics2D", "TarvoEngine", kEngineImage)
    public:
        static bool get_queriesHitTriggers();
        // Null for 0 and for an object of another class; an object not
        // loaded yet is loaded.
        static Ref<Rigidbody2D> GetRigidbodyFromInstanceID(int32_t instanceID);
        static Ref<Collider2D> GetColliderFromInstanceID(int32_t instanceID);
    };

    class Rigidbody2D : public Component
    {
        TARVO_CLASS_NAMED(Rigidbody2D, Component, "Rigidbody2D", "TarvoEngine", kEngineImage)
    public:
        Vector2 get_velocity();
        void set_velocity(Vector2 value);
    };

    class Collider2D : public Behaviour
    {
        TARVO_CLASS_NAMED(Collider2D, Behaviour, "Collider2D", "TarvoEngine", kEngineImage)
    public:
        bool get_isTrigger();
        void set_isTrigger(bool value);
        Vector2 get_offset();
        void set_offset(Vector2 value);
        Ref<PhysicsMaterial2D> get_sharedMaterial();
        void set_sharedMaterial(const Ref<PhysicsMaterial2D>& value);
    };

    class BoxCollider2D : public Collider2D
    {
        TARVO_CLASS_NAMED(BoxCollider2D, Collider2D, "BoxCollider2D", "TarvoEngine", kEngineImage)
    public:
        Vector2 get_size();
        void set_size(Vector2 value);
    };

    // The 2D queries' hit record; the engine writes the collider's native
    // pointer and converts it before scripts see the hit.
    struct RaycastHit2D
    {
        TARVO_STRUCT_NAMED(RaycastHit2D, "RaycastHit2D", "TarvoEngine", kEngineImage)
        Vector2 m_Centroid;
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Distance = 0;
        float m_Fraction = 0;
        Ref<Collider2D> m_Collider;

        Vector2 get_point() const { return m_Point; }
    };
    static_assert(offsetof(RaycastHit2D, m_Point) == 8 && offsetof(RaycastHit2D, m_Collider) == 32 && sizeof(RaycastHit2D) == 40,
        "RaycastHit2D has the layout of the 2D queries' hit record");
}

void RegisterPhysics2DScriptClasses(ScriptRegistration& r);
