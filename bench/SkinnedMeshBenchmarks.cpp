// Skinned meshes: the per-frame skinning of 64 renderers of 2,000 vertices
// (positions and normals, two bones per vertex) on a null device whose
// buffers are plain memory, with the skinning jobs on worker threads,
// beside the same vector kernel run over the same data in one loop on one
// thread; and the transform records of 1,000 renderers computed from their
// bone hierarchy caches beside the same records from their Transforms. The
// ratios of time follow.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
// One pass skins 64 × 2,000 = 128,000 vertices.
const int kSkinnedRenderers = 64;
const uint32_t kSkinnedVertices = 2000;
const int kCachedRenderers = 1000;

// Buffers in plain memory, mapped for the fill jobs.
struct BenchBuffer : GfxBuffer
{
    // Sized once at creation and not resized by the device, so pointers handed out for writing
    // stay valid until the buffer is deleted.
    std::vector<uint8_t> bytes;
};

class SkinBenchDevice : public NoOpDevice
{
public:
    // The buffer belongs to the caller until it comes back through DeleteBuffer. Without initial
    // data its bytes are zero, as the vector's resize clears them.
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t) override
    {
        BenchBuffer* buffer = new BenchBuffer();
        buffer->desc = desc;
        buffer->bytes.resize(desc.size);
        if (initialData != nullptr)
            std::memcpy(buffer->bytes.data(), initialData, desc.size);
        return buffer;
    }
    // The cast holds because this device's buffers all come from CreateBuffer above. Deleting as
    // BenchBuffer also frees the byte vector.
    void DeleteBuffer(GfxBuffer* buffer) override { delete static_cast<BenchBuffer*>(buffer); }
    // Hands out the storage itself, so writes land directly in the buffer and EndBufferWrite has
    // nothing to copy or flush.
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t) override { return static_cast<BenchBuffer*>(buffer)->bytes.data() + offset; }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
    bool IsDeviceUsable() override { return true; }
};

Transform& BenchTransform(const char* name, Transform* parent, const Vector3f& position)
{
    Transform& transform = *CreateGameObject(name, { "Transform" })->FindTransform();
    if (parent != nullptr)
        transform.SetParent(parent, kWorldPositionStays);
    // Set after the parent: attaching with kWorldPositionStays recomputes the local position to
    // hold the world one, and would overwrite a value set earlier.
    transform.SetLocalPosition(position);
    return transform;
}

// vertexCount vertices with normals, weighted 0.75 / 0.25 to bones 0 and 1.
Mesh* BenchMesh(uint32_t vertexCount)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> points, normals;
    std::vector<BoneInfluence> skin;
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        // Lays the points out in rows of 50, so vertex 120 lies at (20, 2, 0).
        points.push_back(Vector3f(float(i % 50), float(i / 50), 0.0f));
        normals.push_back(Vector3f(0, 0, 1));
        // The heavier weight alternates between the bones: even vertices give 0.75 to bone 0, odd
        // ones to bone 1. The weights sum to 1, and the two unused influences have weight 0.
        skin.push_back(BoneInfluence{ { 0.75f, 0.25f, 0, 0 }, { int32_t(i % 2), int32_t(1 - i % 2), 0, 0 } });
        // Indices are 16 bits wide, so vertexCount may not exceed 65,536. Drawing as points needs
        // just one index per vertex.
        indices.push_back(uint16_t(i));
    }
    mesh->SetVertices(points.data(), vertexCount);
    mesh->SetNormals(normals.data(), vertexCount);
    mesh->SetIndices(indices.data(), vertexCount, 0, kPrimitivePoints);
    mesh->SetBoneWeights(skin.data(), vertexCount);
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    // One bind pose for each of the two bones that the weights refer to. The acquired data is
    // released once they are written, and the upload comes last, when vertices, weights and poses
    // are all in place.
    shared->m_BindPose.resize_uninitialized(2);
    shared->m_BindPose[0].SetIdentity();
    shared->m_BindPose[1].SetTranslate(Vector3f(-1, 0, 0));
    shared->Release();
    mesh->UploadMeshData();
    return mesh;
}

SkinnedMeshRenderer& BenchRenderer(Mesh* mesh, int32_t quality)
{
    GameObject* gameObject = CreateGameObject("SkinnedRenderer", { "Transform", "SkinnedMeshRenderer" });
    SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentOfType(SkinnedMeshRenderer::GetStaticTypeRecord()));
    Transform* own = gameObject->FindTransform();
    // The order matters: a bone's position in this list is the index used by the vertex weights
    // and bind poses. Both bones are children of the renderer's own transform.
    dynamic_array<PPtr<Transform> > bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(&BenchTransform("Bone0", own, Vector3f(1, 2, 3))));
    bones.push_back(PPtr<Transform>(&BenchTransform("Bone1", own, Vector3f(-1, 0, 2))));
    renderer.SetBones(bones);
    renderer.SetQuality(quality);
    renderer.SetMesh(PPtr<Mesh>(mesh));
    // Called last, once bones, quality and mesh are set, so that the record is computed from the
    // finished renderer.
    renderer.UpdateTransformInfo();
    return renderer;
}

struct SkinnedScene
{
    // Held in the engine's array type, since the skinning call takes the list in that form.
    dynamic_array<SkinnedMeshRenderer*> renderers{ kMemTempJobAlloc };
    // The loop's own copies: skin matrices and output per renderer.
    std::vector<std::vector<Matrix4x4f> > matrices;
    std::vector<std::vector<uint8_t> > outputs;

    SkinnedScene()
    {
        for (int r = 0; r < kSkinnedRenderers; ++r)
        {
            // Every renderer gets a mesh of its own, so a pass reads 64 separate vertex sources
            // instead of one that would stay in the processor's cache. Quality 2 matches the
            // two-bone kernel of the reference loop.
            SkinnedMeshRenderer& renderer = BenchRenderer(BenchMesh(kSkinnedVertices), 2);
            renderer.RendererBecameVisible();
            renderers.push_back(&renderer);
            matrices.emplace_back(2);
            // Computed once, relative to the root transform without its scale. The reference loop
            // reuses these matrices, so its time covers the kernel and not the matrix work.
            renderer.ComputeSkinMatrices(renderer.GetRootTransform()->GetWorldToLocalMatrixNoScale(), matrices.back().data(), 2);
            // A position and a normal take 12 bytes each, so a vertex needs 24 and a renderer
            // 48,000.
            outputs.emplace_back(size_t(kSkinnedVertices) * 24);
        }
    }
};

SkinnedScene& GetSkinnedScene()
{
    // Built on first use rather than at program start, because creating the meshes needs the
    // engine and the device that the main program sets up. Later runs share the same scene.
    static SkinnedScene scene;
    return scene;
}

void SkinSkinnedMeshes(benchmark::State& state)
{
    SkinnedScene& scene = GetSkinnedScene();
    for (auto _ : state)
    {
        // The argument type selects the engine's function of the same name, not this benchmark.
        SkinSkinnedMeshes(scene.renderers);
        // Waiting starts after the whole list has been submitted, which lets the renderers' jobs
        // overlap. It belongs to the timed pass, so no job is left over when the next one begins.
        for (SkinnedMeshRenderer* renderer : scene.renderers)
            renderer->WaitForSkinning();
    }
}

void KernelLoop(benchmark::State& state)
{
    SkinnedScene& scene = GetSkinnedScene();
    for (auto _ : state)
    {
        for (size_t r = 0; r < scene.renderers.size(); ++r)
        {
            Mesh& mesh = *scene.renderers[r]->GetCachedMesh();
            const uint8_t* source = mesh.GetVertexData().GetDataPtr();
            // The second pointer marks the end of the source, 2,000 × 24 = 48,000 bytes on. This
            // requires position and normal to lie interleaved at the start of the vertex data,
            // with nothing else in the stride.
            SkinVertices2Bones(kSkinPositionNormal, scene.matrices[r].data(), source, source + size_t(kSkinnedVertices) * 24, mesh.GetBoneWeights(2), scene.outputs[r].data());
        }
        benchmark::DoNotOptimize(scene.outputs.data());
    }
}

struct CachedScene
{
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<SkinnedHierarchyCache*> caches;

    CachedScene()
    {
        // All 1,000 renderers share one mesh of 8 vertices, as this scene is used for transform
        // records and never skinned.
        Mesh* mesh = BenchMesh(8);
        for (int r = 0; r < kCachedRenderers; ++r)
            renderers.push_back(&BenchRenderer(mesh, 1));
        // The caches are rebuilt before they are fetched. The pointers kept here are then used by
        // every run, and the timed loops change no bones or parents that would make them stale.
        GetSkinnedMeshRendererManager()->RebuildStale();
        for (SkinnedMeshRenderer* renderer : renderers)
            caches.push_back(GetSkinnedMeshRendererManager()->GetValidCache(*renderer));
    }
};

CachedScene& GetCachedScene()
{
    static CachedScene scene;
    return scene;
}

void ComputeFromCache(benchmark::State& state)
{
    CachedScene& scene = GetCachedScene();
    // GetValidCache can yield null, which the loop below would dereference; the run is then
    // reported as skipped and returns before timing.
    if (scene.caches.empty() || scene.caches[0] == nullptr)
    {
        state.SkipWithError("no hierarchy cache");
        return;
    }
    RendererTransformInfo info;
    for (auto _ : state)
    {
        for (SkinnedHierarchyCache* cache : scene.caches)
        {
            // One record is overwritten for every cache, and DoNotOptimize forces each result to
            // be really produced. The two arguments select the engine's function over the
            // benchmark of the same name.
            ComputeFromCache(*cache, info);
            benchmark::DoNotOptimize(info);
        }
    }
}

void UpdateTransformInfo(benchmark::State& state)
{
    CachedScene& scene = GetCachedScene();
    for (auto _ : state)
    {
        for (SkinnedMeshRenderer* renderer : scene.renderers)
        {
            renderer->UpdateTransformInfo();
            // The record is stored inside the renderer; touching it here keeps the computation
            // alive, to match the cached variant.
            benchmark::DoNotOptimize(renderer->GetTransformInfoRaw());
        }
    }
}
}

TARVO_BENCHMARK_PROGRAM(SkinnedMeshBenchmarks)
{
    // The registration lists are installed before the object model starts.
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    SkinBenchDevice device;
    // Set before any run, because the scenes are built inside the first benchmark that asks for
    // them and their mesh buffers come from this device.
    SetGfxDevice(&device);

    benchmark::Initialize(&argc, argv);
    // Wall-clock time is needed as the skinning runs on worker threads, whose work the calling
    // thread's CPU time would leave out. The reference loop uses the same clock to keep the ratio
    // meaningful.
    benchmark::RegisterBenchmark("SkinSkinnedMeshes", SkinSkinnedMeshes)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("KernelLoop", KernelLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("ComputeFromCache", ComputeFromCache)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UpdateTransformInfo", UpdateTransformInfo)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "SkinSkinnedMeshes/real_time", "KernelLoop/real_time");
    // These two run on the calling thread with the default clock, so their names carry no suffix.
    PrintTimeRatio(reporter, "ComputeFromCache", "UpdateTransformInfo");
    benchmark::Shutdown();
    // The renderers, meshes and their buffers stay until the process ends;
    // the device is never released.
    SetGfxDevice(nullptr);
    return 0;
}
