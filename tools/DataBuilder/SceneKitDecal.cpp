/*
 * Builds two quads at one spot, a decal with the scorch sheet and a plain patch of ground, and
 * adds them to a scene as objects, components and assets. The meshes and materials are made at
 * once, but their use is deferred: lambdas set up the components later, and the decal's fields are
 * set by a fill step chained behind the scene's own. That fill step also owns the made objects, so
 * it must be kept for as long as they are needed.
 */
#include "tools/DataBuilder/SceneKitDecal.h"

#include <memory>
#include <vector>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/ScorchDecalAssets.h"

const char kKitDecalName[] = "KitDecal";

namespace SceneKitDecalParts
{
const char kDecalClass[] = "TarvoGame.SpriteSheetDecal";
const char kGroundName[] = "KitDecalGround";
const Vector3f kKitDecalPosition(10.5f, -5.0f, 0.0f);
const ColorRGBA32 kGroundColor(200, 185, 150, 255);
}

Mesh* MakeStageQuad(SampleObjects& objects, const char* name, const Vector3f (&corners)[4])
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName(name);
    const float uvs[8] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f };
    // Both triangles share the edge between corners 1 and 2 and wind the same way, so the whole
    // quad faces one side. Passing the corners in another order would flip or fold it.
    const uint16_t triangles[6] = { 0, 1, 2, 2, 1, 3 };
    mesh->SetVertices(corners, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    mesh->SetSubMeshCount(1, false);
    return mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles) ? mesh : nullptr;
}

ScriptedLevelComponent StageMeshFilter(const char* object, Mesh* mesh)
{
    // A missing mesh is not reported here but when the component is set up, where the lambda
    // returns false. The lambda holds a bare pointer, so the mesh must live until then.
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
                // The caller chooses the type, so the cast is checked: a component that is no
                // Renderer fails just as a missing material does.
                Renderer* renderer = dynamic_cast<Renderer*>(&component);
                if (renderer == nullptr || material == nullptr)
                    return false;
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(PPtr<Material>(material), 0);
                return true;
            } };
}

void AddKitDecal(ScriptedLevel& scene)
{
    using namespace SceneKitDecalParts;
    // Shared so that the fill step below can hold on to the objects; they are destroyed with the
    // last copy of that step.
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    // Its corners in the decal's order (bottom-left, top-left,
    // bottom-right, top-right) so a tile shows upright.
    Mesh* quad = MakeStageQuad(*objects, "KitDecalQuad",
        { Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(-0.5f, 0.5f, 0.0f), Vector3f(0.5f, -0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f) });
    if (quad != nullptr)
        scene.assets.push_back(quad);
    Shader* shader = AddTintedTextureShader(scene, *objects);
    Material* scorch = AddScorchMaterial(scene, *objects, shader, "KitScorch", kDemoScorchRenderQueue);
    // Clear of the kit's rows, wholly in view, on a pale patch of ground
    // twice its side (a scorch would hardly show on the dark background).
    scene.objects.push_back({ kKitDecalName, nullptr, true, kKitDecalPosition });
    scene.components.push_back(StageMeshFilter(kKitDecalName, quad));
    scene.components.push_back(StageRenderer(kKitDecalName, &TypeRecords::MeshRenderer, scorch));
    Mesh* patch = MakeStageQuad(*objects, "KitDecalGroundQuad",
        { Vector3f(-1.0f, -1.0f, 0.0f), Vector3f(-1.0f, 1.0f, 0.0f), Vector3f(1.0f, -1.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f) });
    if (patch != nullptr)
        scene.assets.push_back(patch);
    // Sixteen equal pixels fill the 4 by 4 texture, so the patch has one flat colour whichever
    // part is sampled.
    Texture2D* sand = MakeVisualTexture(*objects, "KitDecalGround", 4, 4, std::vector<ColorRGBA32>(16, kGroundColor));
    scene.objects.push_back({ kGroundName, nullptr, true, kKitDecalPosition });
    scene.components.push_back(StageMeshFilter(kGroundName, patch));
    scene.components.push_back(
        StageRenderer(kGroundName, &TypeRecords::MeshRenderer, AddTintedMaterial(scene, *objects, shader, kGroundName, sand, 1.0f, kGameSpriteRenderQueue)));
    scene.behaviours.push_back({ kKitDecalName, kDecalClass, true });
    // The earlier step is copied before it is replaced and runs first; if it fails, this one is
    // skipped. Assigning scene.fill anew after this call would drop the decal's set-up and the
    // hold on its objects.
    const std::function<bool(const ScriptedLevelContents&)> previous = scene.fill;
    scene.fill = [previous, objects](const ScriptedLevelContents& contents) {
        if (previous && !previous(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::SpriteSheetDecal> decal = BehaviourOf<TarvoGame::SpriteSheetDecal>(contents, kKitDecalName, kDecalClass);
        if (decal == nullptr)
            return false;
        decal->columns = float(kGameScorchColumns);
        decal->rows = float(kGameScorchRows);
        decal->randomRotation = true;
        return true;
    };
}
