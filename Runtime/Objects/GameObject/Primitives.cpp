/*
 * Builds a ready-made GameObject from a table row picked by kind: the row gives the object's name,
 * its collider class, its mesh and what happens to the collider afterwards. CreatePrimitive makes
 * the object with its components first, then sets the mesh, then adjusts the collider, then sets
 * the material. The mesh has to come before the collider step, since a reset collider sizes itself
 * by what is already there. Each helper finds its component again by type and returns quietly when
 * it is absent, so a partial object still reaches the caller.
 */
#include "Runtime/Objects/GameObject/Primitives.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Modules/RendererMaterials.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Objects/Types/ClassTable.h"

using Tarvo::Component;

namespace
{
enum ColliderStep
{
    kColliderAsMade,
    kCapsuleHeightTwo,
    kResetCollider
};

struct PrimitiveRecipe
{
    const char* name;
    const char* colliderClass;
    const char* meshName;
    ColliderStep colliderStep;
};

// By kind.
const PrimitiveRecipe kPrimitives[] = {
    { "Sphere", "SphereCollider", "New-Sphere.fbx", kColliderAsMade },
    { "Capsule", "CapsuleCollider", "New-Capsule.fbx", kCapsuleHeightTwo },
    { "Cylinder", "CapsuleCollider", "New-Cylinder.fbx", kCapsuleHeightTwo },
    { "Cube", "BoxCollider", "Cube.fbx", kResetCollider },
    { "Plane", "MeshCollider", "New-Plane.fbx", kResetCollider },
    { "Quad", "MeshCollider", "Quad.fbx", kResetCollider },
};

// Zero stands for no asset, so a missing mesh or material is still assigned, as ID 0, rather than
// skipped.
int32_t PrimitiveAssetInstanceID(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

void GiveBuiltinMesh(GameObject& gameObject, const char* meshName)
{
    IMeshModule* meshes = GetMeshModule();
    Component* meshFilter = gameObject.FindComponentOfType(&TypeRecords::MeshFilter);
    if (meshes == nullptr || meshFilter == nullptr)
        return;
    IBuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* mesh = resources != nullptr ? resources->GetResource(&TypeRecords::Mesh, meshName) : nullptr;
    meshes->SetSharedMesh(*meshFilter, PrimitiveAssetInstanceID(mesh));
}

// The collider fits itself to the mesh and renderer now in place.
void FitCollider(GameObject& gameObject, ColliderStep step)
{
    // Asking for the base type lets one lookup find whichever collider class the recipe named.
    Component* collider = gameObject.FindComponentOfType(&TypeRecords::Collider);
    if (collider == nullptr)
        return;
    // kColliderAsMade matches neither branch, so a sphere keeps the collider as creation left it.
    if (step == kCapsuleHeightTwo)
    {
        if (IPhysics* physics = GetIPhysics())
            physics->SetCapsuleHeight(*collider, 2.0f);
    }
    else if (step == kResetCollider)
    {
        collider->Reset();
        collider->ContextualReset();
        collider->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
}

void GiveDefaultMaterial(GameObject& gameObject)
{
    IRendererMaterials* materials = GetRendererMaterials();
    Component* renderer = gameObject.FindComponentOfType(&TypeRecords::MeshRenderer);
    if (materials == nullptr || renderer == nullptr)
        return;
    IShaderModule* shaders = GetShaderModule();
    materials->SetMaterial(*renderer, PrimitiveAssetInstanceID(shaders != nullptr ? shaders->GetDefaultMaterial() : nullptr), 0);
}
}

GameObject* CreatePrimitive(int32_t kind)
{
    // The kind is used directly as the row index, so the table order must match the PrimitiveKind
    // values. With six rows, 0 to 5 pass and 6 or -1 gives null.
    if (kind < 0 || static_cast<size_t>(kind) >= sizeof(kPrimitives) / sizeof(kPrimitives[0]))
        return nullptr;
    const PrimitiveRecipe& recipe = kPrimitives[kind];
    GameObject* gameObject = CreateGameObject(recipe.name, { "MeshFilter", recipe.colliderClass, "MeshRenderer" });
    if (gameObject == nullptr)
        return nullptr;
    GiveBuiltinMesh(*gameObject, recipe.meshName);
    FitCollider(*gameObject, recipe.colliderStep);
    GiveDefaultMaterial(*gameObject);
    return gameObject;
}
