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
}

Mesh* MakeStageQuad(SampleObjects& objects, const char* name, const Vector3f (&corners)[4])
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName(name);
    const float uvs[8] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f };
    const uint16_t triangles[6] = { 0, 1, 2, 2, 1, 3 };
    mesh->SetVertices(corners, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    mesh->SetSubMeshCount(1, false);
    return mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles) ? mesh : nullptr;
}

ScriptedLevelComponent StageMeshFilter(const char* object, Mesh* mesh)
{
    return { object, &TypeRecords::MeshFilter, [mesh](Object& component) {
                if (mesh == nullptr)
                    return false;
                static_cast<MeshFilter&>(component).SetSharedMesh(mesh->GetInstanceID());
                return true;
            } };
}

ScriptedLevelComponent StageRenderer(const char* object, const TypeRecord* type, Material* material)
{
    return { object, type, [material](Object& component) {
                Renderer* renderer = dynamic_cast<Renderer*>(&component);
                if (renderer == nullptr || material == nullptr)
                    return false;
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(PPtr<Material>(material), 0);
                return true;
            } };
}

void AddKitDecal(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    using namespace SceneKitDecalParts;
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    // Its corners in the decal's order (bottom-left, top-left,
    // bottom-right, top-right) so a tile shows upright.
    Mesh* quad = MakeStageQuad(*objects, "KitDecalQuad",
        { Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-0.5f, 0.5f, 0.0f), Vector3f(0.5f, -0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f) });
    if (quad != nullptr)
        scene.assets.push_back(quad);
    scene.objects.push_back({ kKitDecalName, nullptr, true, Vector3f(8.0f, -7.0f, 0.0f) });
    scene.components.push_back(StageMeshFilter(kKitDecalName, quad));
    scene.components.push_back(StageRenderer(kKitDecalName, &TypeRecords::MeshRenderer, visuals.builtins.spriteMaterial));
    scene.behaviours.push_back({ kKitDecalName, kDecalClass, true });
    const std::function<bool(const ScriptedLevelContents&)> previous = scene.fill;
    scene.fill = [previous, objects](const ScriptedLevelContents& contents) {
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
