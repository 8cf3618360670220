/*
 * Plugs a custom polygon contact into the physics library by replacing two function pointers in
 * its contact table. Once UseForPolygonPairs has enabled it, the library calls CreateContact for
 * new polygon pairs, Evaluate for their manifolds and DestroyContact at the end. The table and the
 * saved stock pointers are shared by the whole process, not held per world.
 */
#include "Runtime/Physics2D/Library/TarvoPolygonContact.h"

#include <new>
#include <box2d/b2_block_allocator.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include "Runtime/Physics2D/Library/RoundedPolygonCollision.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"

namespace
{
// The library's own entry, kept so that it can be put back.
b2ContactCreateFcn* s_StockPolygonCreate = nullptr;
b2ContactDestroyFcn* s_StockPolygonDestroy = nullptr;
}

TarvoPolygonContact::TarvoPolygonContact(b2Fixture* fixtureA, b2Fixture* fixtureB)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void TarvoPolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    // The casts hold because only the polygon-polygon table entry creates this contact.
    CollidePolygons(manifold, static_cast<const b2PolygonShape*>(m_fixtureA->GetShape()), xfA, static_cast<const b2PolygonShape*>(m_fixtureB->GetShape()), xfB);
}

void TarvoPolygonContact::CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA, const b2PolygonShape* polygonB,
    const b2Transform& xfB)
{
    // Asked anew on each evaluation, so a changed contact offset can move an existing contact from
    // one routine to the other.
    if (IsRoundedPolygon2D(*polygonA) || IsRoundedPolygon2D(*polygonB))
        CollideRoundedPolygons2D(manifold, polygonA, xfA, polygonB, xfB);
    else
        b2CollidePolygons(manifold, polygonA, xfA, polygonB, xfB);
}

b2Contact* TarvoPolygonContact::CreateContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB, b2BlockAllocator* allocator)
{
    B2_NOT_USED(indexA);
    B2_NOT_USED(indexB);
    // The size must match the one given to Free in DestroyContact, since the block allocator picks
    // its free list by size.
    void* memory = allocator->Allocate(sizeof(TarvoPolygonContact));
    return new (memory) TarvoPolygonContact(fixtureA, fixtureB);
}

void TarvoPolygonContact::DestroyContact(b2Contact* contact, b2BlockAllocator* allocator)
{
    // Placement new needs an explicit destructor call, made before the memory goes back.
    static_cast<TarvoPolygonContact*>(contact)->~TarvoPolygonContact();
    allocator->Free(contact, sizeof(TarvoPolygonContact));
}

void TarvoPolygonContact::UseForPolygonPairs(bool enabled)
{
    // The table is filled lazily at the first contact; fill it first so that
    // the lazy set-up cannot overwrite our entry later.
    if (!s_initialized)
    {
        InitializeRegisters();
        s_initialized = true;
    }
    b2ContactRegister& entry = s_registers[b2Shape::e_polygon][b2Shape::e_polygon];
    // Saved only once: on a second enabling call the entry already holds our functions, and saving
    // those would lose the stock ones.
    if (s_StockPolygonCreate == nullptr)
    {
        s_StockPolygonCreate = entry.createFcn;
        s_StockPolygonDestroy = entry.destroyFcn;
    }
    entry.createFcn = enabled ? &CreateContact : s_StockPolygonCreate;
    entry.destroyFcn = enabled ? &DestroyContact : s_StockPolygonDestroy;
    entry.primary = true;
}
