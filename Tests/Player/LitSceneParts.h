#pragma once
// Parts of the lit scenes the player tests build: white squares on mesh
// renderers of a material, a black orthographic view, and the test build's
// run of a build, capturing one frame.
#include <string>
#include <sys/stat.h>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/ScriptedData.h"

// A white square from -half to half on x and y, facing -z.
inline Mesh* MakeSquare(SampleObjects& objects, const char* name, float half)
{
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName(name);
    const Vector3f positions[4] = { Vector3f(-half, -half, 0), Vector3f(half, -half, 0), Vector3f(half, half, 0), Vector3f(-half, half, 0) };
    const ColorRGBAf colors[4] = { ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1) };
    const float uvs[8] = { 0, 0, 1, 0, 1, 1, 0, 1 };
    const uint16_t triangles[6] = { 0, 2, 1, 0, 3, 2 };
    mesh->SetVertices(positions, 4);
    mesh->SetColors(colors, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    mesh->SetSubMeshCount(1, false);
    return mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles) ? mesh : nullptr;
}

inline ScriptedLevelComponent SquareMesh(const char* object, Mesh* mesh)
{
    return { object, &TypeRecords::MeshFilter, [mesh](Object& component) {
                static_cast<MeshFilter&>(component).SetSharedMesh(mesh->GetInstanceID());
                return true;
            } };
}

// The object's mesh renderer of the material; set up further by more when
// given.
inline ScriptedLevelComponent SquareRenderer(const char* object, Material* material, std::function<void(MeshRenderer&)> more = nullptr)
{
    return { object, &TypeRecords::MeshRenderer, [material, more](Object& component) {
                MeshRenderer& renderer = static_cast<MeshRenderer&>(component);
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
                if (more)
                    more(renderer);
                return true;
            } };
}

// "View": an orthographic camera of the size ten units back, clearing to
// black each frame.
inline void AddBlackOrthographicView(ScriptedLevel& level, float size)
{
    level.objects.push_back({ "View", nullptr, true, Vector3f(0, 0, -10) });
    level.components.push_back({ "View", &TypeRecords::Camera, [size](Object& component) {
                                    Camera& camera = static_cast<Camera&>(component);
                                    camera.SetOrthographic(true);
                                    camera.SetOrthographicSize(size);
                                    camera.SetClearFlags(kCameraClearSolidColor);
                                    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
                                    return true;
                                } });
}

// The build written and run in the test build until frame is captured into
// a folder called name beside the data; empty when the build fails.
inline CapturedFrame RunAndCaptureFrame(const ScriptedBuild& build, const std::string& name, int32_t frame)
{
    PlayerBundle bundle;
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), build))
        return CapturedFrame();
    const std::string folder = bundle.DataFolder() + "/../" + name;
    mkdir(folder.c_str(), 0755);
    const ChildProcessResult run =
        bundle.Run(TARVO_PLAYER_TEST_BUILD, frame + 1, { "-capture-frames", std::to_string(frame), "-capture-dir", folder });
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    return ReadCapturedFrame(CapturedFramePath(folder, frame));
}
