// Replaying command buffers on a device whose operations do nothing: 1,000
// SetGlobalVector records beside the same 1,000 sheet setter calls, and 200
// DrawMesh records (node set up, material pass applied, mesh drawn, the
// nodes and material states released as after a camera) beside applying
// the same pass and calling DrawMeshAtMatrix 200 times. Ratios follow.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRuntimeShader.h"
#include "bench/Support/NoOpGfxDevice.h"

namespace
{
// Records command buffers once, outside the timed loop, and measures only their replay against
// direct calls that do the same work. The vector pair writes to the property sheet of a shader
// context; the mesh pair shares a scene type that builds a shader, a material and a quad. The
// entry point must install the do-nothing device and the global shader context before any scene is
// built, since the scene copies that context. It destroys them in the opposite order after the
// ratios are printed.
constexpr int32_t kVectorRecords = 1000;
// Fewer names than records, so each name is set 20 times per replay; the last value for name k
// comes from record 950 + k.
constexpr int32_t kVectorNames = 50;
constexpr int32_t kMeshRecords = 200;

// Both vector benchmarks get their names here, so they write to the same properties.
std::vector<int32_t> BenchVectorNames()
{
    std::vector<int32_t> names;
    for (int32_t i = 0; i < kVectorNames; ++i)
        names.push_back(Varnith::MakeFastPropertyName(("_CommandBench" + std::to_string(i)).c_str()));
    return names;
}

void ExecuteGlobalVectors(benchmark::State& state)
{
    const std::vector<int32_t> names = BenchVectorNames();
    RenderingCommandBuffer buffer(kMemRenderer);
    CommandBufferTestRecorder recorder(buffer);
    // The record is 24 bytes long, and the four floats at offset 8 fill it to the end: 8 + 4 * 4 =
    // 24. The i-dependent first float matches the direct loop's values.
    for (int32_t i = 0; i < kVectorRecords; ++i)
        recorder.Words(kCommandSetGlobalVector, 24, { names[size_t(i % kVectorNames)] }).PutFloats(8, { float(i), 1, 2, 3 });
    ShaderPassContext context;
    for (auto _ : state)
    {
        // No node queue is passed, since these records draw nothing.
        ExecuteCommandBuffer(buffer, context, nullptr, false, nullptr);
        benchmark::DoNotOptimize(context.globalProperties.GetData());
    }
}

void SetGlobalVectorsDirectly(benchmark::State& state)
{
    const std::vector<int32_t> names = BenchVectorNames();
    ShaderPassContext context;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kVectorRecords; ++i)
            context.globalProperties.SetVector(names[size_t(i % kVectorNames)], Vector4f(float(i), 1, 2, 3));
        benchmark::DoNotOptimize(context.globalProperties.GetData());
    }
}

// One pass of two stages without parameters, a material and a quad mesh.
struct BenchMeshScene
{
    // The order matters: the runtime shader must be the default before the shader is produced, the
    // material needs the shader, and the mesh gets its geometry before it is prepared for drawing.
    // The context copy needs the global context to exist.
    BenchMeshScene()
    {
        Varnith::RuntimeShader* runtime = MakeBenchOnePassRuntimeShader(nullptr, 0);
        runtime->defaultProperties = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
        // A shader made while a default runtime shader exists holds it.
        Shader::SetDefaultRuntimeShader(runtime);
        shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        material = Material::CreateMaterial(shader, 0);
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f points[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
        mesh->SetVertices(points, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        PrepareMeshForDraw(*mesh);
        context.CopyFrom(*ShaderPassContext::GetGlobal());
    }
    // Users go before what they use: the material before its shader, and the shader before the
    // runtime shader it holds. The default is then cleared, because the library may call a
    // benchmark function several times, and each call builds a new scene that must not find a
    // destroyed shader.
    ~BenchMeshScene()
    {
        DestroySingleObject(mesh);
        DestroySingleObject(material);
        DestroySingleObject(shader);
        Varnith::RuntimeShader::Destroy(Shader::GetDefaultRuntimeShader());
        Shader::SetDefaultRuntimeShader(nullptr);
    }
    // Moves quad i to x = i, so no two draws share a matrix. Both mesh benchmarks use it and so
    // draw at the same places.
    static Matrix4x4f At(int32_t i)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(float(i), 0.0f, 0.0f));
        return matrix;
    }

    Shader* shader;
    Material* material;
    Mesh* mesh;
    ShaderPassContext context;
};

void ExecuteMeshDraws(benchmark::State& state)
{
    BenchMeshScene scene;
    RenderingCommandBuffer buffer(kMemRenderer);
    CommandBufferTestRecorder recorder(buffer);
    for (int32_t i = 0; i < kMeshRecords; ++i)
    {
        // The 84 bytes are 4 before the matrix, 64 for its 16 floats, 4 each for the two IDs, 2
        // each for the two short fields and 4 for the last one.
        recorder.Begin(kCommandDrawMesh, 84);
        const Matrix4x4f matrix = BenchMeshScene::At(i);
        for (int32_t k = 0; k < 16; ++k)
            recorder.Put(4 + 4 * size_t(k), matrix.m_Data[k]);
        // The explicit int16_t matters: a plain 0 would be written as a 4-byte int and run into
        // the field at 78. The mesh and material are stored as instance IDs, so the scene must
        // stay alive while the buffer is replayed.
        recorder.Put(68, scene.mesh->GetInstanceID()).Put(72, scene.material->GetInstanceID()).Put<int16_t>(76, 0).Put<int16_t>(78, -1).Put(80, -1);
    }
    for (auto _ : state)
    {
        // A queue of its own for each replay, as a camera makes one for each
        // render: its nodes and record pages go with it. One queue kept
        // across replays would keep every replay's record page (fresh memory
        // each time) and refuse records once its page limit is reached.
        {
            RenderNodeQueue queue(kMemRenderer);
            ExecuteCommandBuffer(buffer, scene.context, &queue, false, nullptr);
        }
        // Comes after the queue is gone. The recorded commands must survive it, since the next
        // iteration replays the same buffer.
        buffer.ReleaseTemporaries();
    }
}

void DrawMeshesDirectly(benchmark::State& state)
{
    BenchMeshScene scene;
    GfxDevice& device = GetGfxDevice();
    // The scene's shader has a single pass, looked up once so that the search is not timed.
    Varnith::Pass& pass = *scene.shader->GetRuntimeShader()->subShaders[0]->passes[0];
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kMeshRecords; ++i)
        {
            // Each acquire is paired with the release below, after the draw, so the data stays
            // held while the pass and the mesh use it.
            SharedMaterialData* data = scene.material->AcquireSharedData();
            const int32_t channels = ApplyNodeMaterialPass(scene.context, *data, scene.shader, pass);
            // Needs the channels that applying the pass returned, so the pass has to come first.
            // The matrix is built here inside the timed loop, while the command buffer had its
            // matrices written beforehand.
            DrawMeshAtMatrix(device, uint32_t(channels), *scene.mesh, 0, BenchMeshScene::At(i));
            data->Release(kMemMaterial);
        }
    }
}

// Handed to StartObjectModelBenchmark as a callback, which leaves it to that function to run it at
// the right point of the start-up.
void RegisterBenchModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}

TARVO_BENCHMARK_PROGRAM(CommandBufferBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterBenchModules);
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    ShaderPassContext::CreateGlobal();

    benchmark::Initialize(&argc, argv);
    // The numbers in these names are plain text, not benchmark arguments; the loops take their
    // counts from the constants above. The pairs table below must repeat the names exactly.
    benchmark::RegisterBenchmark("CommandBuffer/SetGlobalVector/1000", ExecuteGlobalVectors)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Direct/SetVector/1000", SetGlobalVectorsDirectly)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CommandBuffer/DrawMesh/200", ExecuteMeshDraws)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Direct/DrawMeshAtMatrix/200", DrawMeshesDirectly)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = {
        { "CommandBuffer/SetGlobalVector/1000", "Direct/SetVector/1000" },
        { "CommandBuffer/DrawMesh/200", "Direct/DrawMeshAtMatrix/200" },
    };
    reporter.PrintPairs("Ratio of time (lower is faster):", pairs);
    benchmark::Shutdown();
    // The context goes first, while the device still exists, in reverse of the set-up.
    ShaderPassContext::DestroyGlobal();
    DestroyGfxDevice();
    return 0;
}
