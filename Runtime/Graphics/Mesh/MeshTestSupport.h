#pragma once
// Test helpers: a mesh made and woken as a new object is, and a holder that
// destroys it at the end of the case.
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

inline Mesh* NewMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return mesh;
}

struct ScopedMesh
{
    ScopedMesh() : mesh(NewMesh()) {}
    ~ScopedMesh() { DestroySingleObject(mesh); }
    ScopedMesh(const ScopedMesh&) = delete;
    ScopedMesh& operator=(const ScopedMesh&) = delete;
    Mesh* operator->() const { return mesh; }
    Mesh& operator*() const { return *mesh; }
    Mesh* mesh;
};
