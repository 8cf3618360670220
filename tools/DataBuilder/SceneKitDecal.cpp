#include "tools/DataBuilder/SceneKitDecal.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kKitDecalName[] = "KitDecal";

namespace SceneKitDecalParts
{
const char kDecalClass[] = "TarvoGame.SpriteSheetDecal";

// One unit square facing the camera, its corners in the decal's order
// (bottom-left, top-left, bottom-right, top-right) so a tile shows upright.
Mesh* MakeDecalQuad(SampleObjects& objects)
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName("KitDecalQuad");
    const Vector3f positions[4] = { Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-0.5f, 0.5f, 0.0f), Vector3f(0.5f, -0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f) };
    const float uvs[8] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f };
    const uint16_t triangles[6] = { 0, 1, 2, 2, 1, 3 };
    mesh->SetVertices(positions, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    mesh->SetSubMeshCount(1, false);
    return mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles) ? mesh : nullptr;
}
}

void AddKitDecal(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    using namespace SceneKitDecalParts;
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    Mesh* quad = MakeDecalQuad(*objects);
    if (quad != nullptr)
        scene.assets.push_back(quad);
    Material* material = visuals.builtins.spriteMaterial;
    scene.objects.push_back({ kKitDecalName, nullptr, true, Vector3f(8.0f, -7.0f, 0.0f) });
    scene.components.push_back({ kKitDecalName, &TypeRecords::MeshFilter, [objects, quad](Object& component) {
                                    if (quad == nullptr)
                                        return false;
                                    static_cast<MeshFilter&>(component).SetSharedMesh(quad->GetInstanceID());
                                    return true;
                                } });
    scene.components.push_back({ kKitDecalName, &TypeRecords::MeshRenderer, [material](Object& component) {
                                    MeshRenderer& renderer = static_cast<MeshRenderer&>(component);
                                    renderer.SetMaterialCount(1);
                                    renderer.SetMaterial(PPtr<Material>(material), 0);
                                    return material != nullptr;
                                } });
    scene.behaviours.push_back({ kKitDecalName, kDecalClass, true });
    const std::function<bool(const ScriptedLevelContents&)> previous = scene.fill;
    scene.fill = [previous](const ScriptedLevelContents& contents) {
        if (previous && !previous(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::SpriteSheetDecal> decal = BehaviourOf<TarvoGame::SpriteSheetDecal>(contents, kKitDecalName, kDecalClass);
        if (decal == nullptr)
            return false;
        decal->columns = 4.0f;
        decal->rows = 2.0f;
        decal->randomRotation = true;
        return true;
    };
}
