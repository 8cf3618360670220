#pragma once
// The contact of two polygon fixtures: the library's polygon collision when
// neither polygon is rounded, else the rounded collision. It takes the
// (polygon, polygon) entry of the library's process-wide contact table.
#include <box2d/b2_contact.h>

class b2PolygonShape;

class TarvoPolygonContact : public b2Contact
{
public:
    TarvoPolygonContact(b2Fixture* fixtureA, b2Fixture* fixtureB);

    void Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB) override;
    // The manifold this contact evaluates, for two polygons at the poses.
    static void CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA, const b2PolygonShape* polygonB,
        const b2Transform& xfB);

    // Puts this contact into the table's (polygon, polygon) entry, or the
    // library's own back. Contacts are destroyed through the table, so the
    // entry changes only while no world holds a polygon contact.
    static void UseForPolygonPairs(bool enabled);

private:
    static b2Contact* CreateContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB, b2BlockAllocator* allocator);
    static void DestroyContact(b2Contact* contact, b2BlockAllocator* allocator);
};
