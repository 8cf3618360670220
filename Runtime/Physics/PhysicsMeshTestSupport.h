#pragma once
// Meshes for the physics tests: a mesh destroyed at the end of the case,
// and the shapes the cases build from.
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/PhysicsModule.h"

struct TarvoTestMesh
{
    explicit TarvoTestMesh(const char* name = "tarvo_mesh")
        : mesh(static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        mesh->SetName(name);
    }
    ~TarvoTestMesh()
    {
        if (mesh != nullptr)
            DestroySingleObject(mesh);
    }
    TarvoTestMesh(const TarvoTestMesh&) = delete;
    TarvoTestMesh& operator=(const TarvoTestMesh&) = delete;
    Mesh* operator->() const { return mesh; }
    Mesh& operator*() const { return *mesh; }
    Mesh* mesh;
};

// The physics module published for a case (the Mesh cooks through it).
struct TarvoScopedPhysicsModule
{
    TarvoScopedPhysicsModule() : published(GetIPhysics() == nullptr)
    {
        if (published)
            PhysicsModuleInitialize();
    }
    ~TarvoScopedPhysicsModule()
    {
        if (published)
            PhysicsModuleCleanup();
    }
    bool published;
};

// Positions and one triangle submesh of the indices.
inline void SetTarvoTestGeometry(Mesh& mesh, std::initializer_list<Vector3f> points, std::initializer_list<uint16_t> triangles)
{
    const std::vector<Vector3f> p(points);
    const std::vector<uint16_t> t(triangles);
    mesh.SetVertices(p.data(), uint32_t(p.size()));
    mesh.SetIndices(t.data(), uint32_t(t.size()), 0, kPrimitiveTriangles);
}

// A closed unit cube about the origin, wound outwards.
inline void MakeTarvoTestCube(Mesh& mesh)
{
    SetTarvoTestGeometry(mesh,
        {Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, -0.5f), Vector3f(-0.5f, 0.5f, -0.5f),
            Vector3f(-0.5f, -0.5f, 0.5f), Vector3f(0.5f, -0.5f, 0.5f), Vector3f(0.5f, 0.5f, 0.5f), Vector3f(-0.5f, 0.5f, 0.5f)},
        {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
}
