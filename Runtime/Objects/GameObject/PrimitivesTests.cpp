// Built-in primitives with module doubles for physics, built-in resources,
// meshes, materials and renderers, and without any module.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Runtime/Objects/GameObject/Primitives.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Modules/RendererMaterials.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
typedef std::vector<std::string> Strings;

// Stands in for a mesh or a material. The code that makes primitives reads no more of an asset
// than its instance ID, so the real class does not matter.
Object* ProduceTestObject()
{
    return Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
}

// One double for every module a primitive asks; each records its calls.
class PrimitiveModules : public IPhysics, public IBuiltinResourceManager, public IMeshModule, public IShaderModule, public IRendererMaterials
{
public:
    // The manager found at construction is read in the initializer list, before the body replaces
    // it; read later, it would be this double itself. The mesh and material also exist before any
    // module pointer leads here.
    PrimitiveModules()
        : mesh(ProduceTestObject())
        , material(ProduceTestObject())
        , previousResources(GetBuiltinResourceManager())
    {
        SetIPhysics(this);
        SetBuiltinResourceManager(this);
        SetMeshModule(this);
        SetShaderModule(this);
        SetRendererMaterials(this);
    }
    // The module pointers are cleared before the two objects go, so nothing can reach a dead
    // double. A pointer left behind would also spoil the test that runs without modules.
    ~PrimitiveModules() override
    {
        SetIPhysics(nullptr);
        // The start-up installed the player's manager.
        SetBuiltinResourceManager(previousResources);
        SetMeshModule(nullptr);
        SetShaderModule(nullptr);
        SetRendererMaterials(nullptr);
        DestroySingleObject(mesh);
        DestroySingleObject(material);
    }

    void SetCapsuleHeight(Component& capsuleCollider, float height) override
    {
        // std::to_string prints a float with six decimals, so a height of 2 is recorded as
        // "2.000000".
        calls.push_back("SetCapsuleHeight " + std::string(capsuleCollider.GetTypeRecord()->className) + " " + std::to_string(height));
    }
    Vector3f GetGravity() override { return Vector3f(); }
    ScriptingObjectPtr BuildScriptCollision(void*) override { return nullptr; }
    void FreeModuleMemory(void*) override {}
    Object* GetResource(const TypeRecord* type, const char* name) override
    {
        // Recorded even when the mesh is withheld, so the SetSharedMesh entry stays at index 1
        // either way.
        calls.push_back("GetResource " + std::string(type->className) + " " + name);
        return hasMesh ? mesh : nullptr;
    }
    void SetSharedMesh(Component& meshFilter, int32_t meshInstanceID) override
    {
        // The ID becomes a word: 0 gives "none", the double's own mesh gives "mesh" and the rest
        // give "other". Expected strings then need no instance IDs, which differ from run to run.
        calls.push_back("SetSharedMesh " + std::string(meshFilter.GetTypeRecord()->className) + (meshInstanceID == 0 ? " none" : meshInstanceID == mesh->GetInstanceID() ? " mesh" : " other"));
    }
    void CreateStaticVertexFormats() override { calls.push_back("CreateStaticVertexFormats"); }
    // Leaves no entry in calls, so the expected lists go straight to SetMaterial.
    Object* GetDefaultMaterial() override { return material; }
    void SetMaterial(Component& renderer, int32_t materialInstanceID, int32_t slot) override
    {
        calls.push_back("SetMaterial " + std::string(renderer.GetTypeRecord()->className) + (materialInstanceID == material->GetInstanceID() ? " default " : " other ") + std::to_string(slot));
    }

    Object* mesh;
    Object* material;
    IBuiltinResourceManager* previousResources;
    bool hasMesh = true;
    Strings calls;
};

class Primitives : public ComponentAddingTest
{
};

TEST_F(Primitives, EachKindGetsItsComponentsMeshColliderStepAndMaterial)
{
    const struct
    {
        int32_t kind;
        const char* name;
        const char* collider;
        const char* meshName;
        bool capsule;
    } cases[] = {
        { kPrimitiveSphere, "Sphere", "SphereCollider", "New-Sphere.fbx", false },
        { kPrimitiveCapsule, "Capsule", "CapsuleCollider", "New-Capsule.fbx", true },
        { kPrimitiveCylinder, "Cylinder", "CapsuleCollider", "New-Cylinder.fbx", true },
        { kPrimitiveCube, "Cube", "BoxCollider", "Cube.fbx", false },
        { kPrimitivePlane, "Plane", "MeshCollider", "New-Plane.fbx", false },
        { kPrimitiveQuad, "Quad", "MeshCollider", "Quad.fbx", false },
    };
    for (const auto& c : cases)
    {
        // A new double for each case starts with an empty call list, and its destructor puts the
        // modules back before the next kind is made.
        PrimitiveModules modules;
        GameObject* primitive = Track(CreatePrimitive(c.kind));
        ASSERT_NE(nullptr, primitive) << c.name;
        EXPECT_STREQ(c.name, primitive->GetName());
        EXPECT_TRUE(primitive->IsActive());
        // The recipe does not ask for the Transform, yet it comes first; the other three follow in
        // the order CreatePrimitive lists them.
        EXPECT_EQ((Strings{ "Transform", "MeshFilter", c.collider, "MeshRenderer" }), ComponentClassNames(*primitive)) << c.name;

        // The whole list is compared, so order counts too: mesh lookup, mesh assignment, capsule
        // height if there is one, then material. A cube gives three entries and a capsule four.
        Strings expected{ std::string("GetResource Mesh ") + c.meshName, "SetSharedMesh MeshFilter mesh" };
        if (c.capsule)
            expected.push_back("SetCapsuleHeight CapsuleCollider 2.000000");
        expected.push_back("SetMaterial MeshRenderer default 0");
        EXPECT_EQ(expected, modules.calls) << c.name;

        // The colliders that fit the mesh are reset once everything is in place.
        const std::string lastColliderEvent = std::string("Awake0 ") + c.collider;
        // The renderer is created after the collider, so a collider awake can only be the last
        // event if FitCollider woke the collider again. For a cube the log must end with "Awake0
        // BoxCollider".
        const bool resetAfterRenderer = GetComponentEventLog().back() == lastColliderEvent;
        // True is expected for the cube, plane and quad. The sphere is left as made, and the two
        // capsule colliders only get a height.
        EXPECT_EQ(!c.capsule && c.kind != kPrimitiveSphere, resetAfterRenderer) << c.name;
    }
}

// The two values lie just outside the table on either side: 6 is one past the quad and -1 is one
// before the sphere.
TEST_F(Primitives, UnknownKindsGiveNothing)
{
    EXPECT_EQ(nullptr, CreatePrimitive(6));
    EXPECT_EQ(nullptr, CreatePrimitive(-1));
}

TEST_F(Primitives, AMissingMeshGivesIDZero)
{
    PrimitiveModules modules;
    modules.hasMesh = false;
    // The cube is still made without its mesh; the assignment goes ahead with ID 0 instead of
    // being left out.
    Track(CreatePrimitive(kPrimitiveCube));
    EXPECT_EQ("SetSharedMesh MeshFilter none", modules.calls.at(1));
}

TEST_F(Primitives, WithoutModulesTheGameObjectStillComesWithWhatCouldBeMade)
{
    // No double is installed here, so the components come from CreateGameObject alone and the
    // later steps find no module to call.
    GameObject* capsule = Track(CreatePrimitive(kPrimitiveCapsule));
    ASSERT_NE(nullptr, capsule);
    EXPECT_EQ((Strings{ "Transform", "MeshFilter", "CapsuleCollider", "MeshRenderer" }), ComponentClassNames(*capsule));

    // A class that cannot be made yet is reported and left out.
    LogCapture log;
    const ObjectFactory meshFilterFactory = TypeRecords::MeshFilter.factory;
    // The type record is shared by the whole process, so the factory is put back right after the
    // one creation that must fail, before any assertion can leave the test early.
    TypeRecords::MeshFilter.factory = nullptr;
    GameObject* cube = Track(CreatePrimitive(kPrimitiveCube));
    TypeRecords::MeshFilter.factory = meshFilterFactory;
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ((Strings{ "Transform", "BoxCollider", "MeshRenderer" }), ComponentClassNames(*cube));
    EXPECT_TRUE(log.ExpectMessage("Failure to create component of type 'MeshFilter' (0x00000021)", kLogTypeError));
}
}
