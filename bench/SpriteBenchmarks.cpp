// Sprites: tracing and tessellating the outline of a 256 x 256 sprite with a
// ragged alpha edge, beside tessellating the same traced contours alone; and
// the texture coordinates of a 1,000-vertex tight mesh, beside a plain loop
// applying the same transform over the same interleaved vertices; and 5,000
// quad sprite nodes drawn as 50 batches (runs found, vertices transformed
// into dynamic-buffer chunks, indices rebased) beside transforming the same
// vertices with a plain loop into one buffer. Ratios of time follow.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Rendering/Sprites/SpriteTessellation.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
// Serves as both width and height, so pixel (x, y) sits at y * kOutlineSide + x wherever the
// sprite is written or traced.
constexpr int32_t kOutlineSide = 256;
constexpr uint32_t kUVVertexCount = 1000;

// Opaque left of an edge that wanders and jitters from row to row.
const std::vector<ColorRGBA32>& RaggedSprite()
{
    static std::vector<ColorRGBA32> s_Pixels;
    // The first call fills the vector and later calls return it unchanged, so the pointer that a
    // tracer takes from data() stays good.
    if (!s_Pixels.empty())
        return s_Pixels;
    s_Pixels.resize(size_t(kOutlineSide) * kOutlineSide);
    // The fixed seed gives the same ragged edge in each run, which keeps the times of separate
    // runs comparable.
    uint32_t seed = 12345;
    for (int32_t y = 16; y < kOutlineSide - 16; ++y)
    {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits of the seed add a jitter of 0 to 15, so the edge stays between 68 and
        // 203 and the row never reaches the right border. At y = 16 the jitter is 0 and the sine
        // term about 43, so the edge is about 171 and x runs from 16 to 170.
        const float edge = 128.0f + 60.0f * std::sin(float(y) * 0.05f) + float(seed >> 28);
        // Alpha runs from 1 to 128 and wraps: x = 16 gives 17, x = 127 gives 128 and x = 128 gives
        // 1. It is never 0, so each pixel left of the edge keeps some opacity.
        for (int32_t x = 16; x < int32_t(edge); ++x)
            s_Pixels[size_t(y) * kOutlineSide + x] = ColorRGBA32(255, 255, 255, uint8_t(1 + (x & 127)));
    }
    return s_Pixels;
}

void TraceAndTessellate(benchmark::State& state)
{
    // Fetched before the loop, so building the pixels is not part of the measured time.
    const std::vector<ColorRGBA32>& pixels = RaggedSprite();
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    for (auto _ : state)
    {
        // Constructed anew in each iteration so that the tracing is timed along with the
        // tessellation.
        const SpriteOutlineTracer tracer(pixels.data(), kOutlineSide, kOutlineSide, 1);
        TessellateSpriteOutlines(tracer.GetPaths(), vertices, indices, true);
        benchmark::DoNotOptimize(indices.data());
    }
    // Three indices make a triangle; the count comes from the output of the last iteration.
    state.counters["triangles"] = double(indices.size() / 3);
}

void TessellateOnly(benchmark::State& state)
{
    // Traced once outside the loop, with the same arguments as in TraceAndTessellate, so only the
    // tessellation is timed and both benchmarks work on the same contours.
    const SpriteOutlineTracer tracer(RaggedSprite().data(), kOutlineSide, kOutlineSide, 1);
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    for (auto _ : state)
    {
        TessellateSpriteOutlines(tracer.GetPaths(), vertices, indices, true);
        benchmark::DoNotOptimize(indices.data());
    }
}

// Made in the program body before the benchmarks run and destroyed after them; UpdateUVs and
// PlainUVLoop both need it to exist.
Texture2D* s_UVTexture = nullptr;

// Gives both UV benchmarks identical input. Only positions are written here; the texture
// coordinates are left to the loops being timed.
void FillUVMeshPositions(SharedMeshData& mesh)
{
    ResizeSpriteMesh(mesh, kUVVertexCount, kUVVertexCount);
    StrideIterator<Vector3f> position = mesh.m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
    // Lays the vertices out in rows of 37, 0.03 apart. Vertex 40 is column 3 of row 1, so it lands
    // at x = 0.09 - 0.5 = -0.41 and y = 0.03 - 0.4 = -0.37.
    for (uint32_t i = 0; i < kUVVertexCount; ++i, ++position)
        *position = Vector3f(float(i % 37) * 0.03f - 0.5f, float(i / 37) * 0.03f - 0.4f, 0.0f);
}

void UpdateUVs(benchmark::State& state)
{
    SpriteRenderData data;
    data.texture = PPtr<Texture2D>(s_UVTexture);
    data.textureRect = Rectf(0, 0, 128, 128);
    // These four numbers must stay equal to the transform in PlainUVLoop, or the two loops no
    // longer do the same work.
    data.uvTransform = Vector4f(100, 64, 100, 64);
    SharedMeshData* mesh = data.AcquireUniqueSharedMeshData();
    FillUVMeshPositions(*mesh);
    // Drops the reference taken by the acquire above; the loop goes on reaching the mesh through
    // data.
    mesh->Release();
    for (auto _ : state)
    {
        data.UpdateUVs(true, Vector2f(0.5f, 0.5f), Rectf(0, 0, 128, 128));
        benchmark::DoNotOptimize(data.GetSharedMeshData()->m_VertexData.GetDataPtr());
    }
}

// The same transform over the same interleaved vertices, written straight.
void PlainUVLoop(benchmark::State& state)
{
    SharedMeshData* mesh = NewWithLabel<SharedMeshData>(kMemSprites, kMemSprites);
    FillUVMeshPositions(*mesh);
    // Read once before the loop, so the plain loop carries no cost for asking the texture.
    const float width = float(s_UVTexture->GetGpuWidth()), height = float(s_UVTexture->GetGpuHeight());
    const Vector4f transform(100, 64, 100, 64);
    for (auto _ : state)
    {
        // Both iterators are made again in each iteration because the inner loop leaves them past
        // the last vertex.
        StrideIterator<Vector3f> position = mesh->m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
        StrideIterator<Vector2f> uv = mesh->m_VertexData.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
        // Scale and offset give texels, and the division gives the 0 to 1 range. Vertex 40 at
        // (-0.41, -0.37) becomes 23 and 27 texels, which over a 256-texel side is about 0.090 and
        // 0.105.
        for (uint32_t i = 0; i < kUVVertexCount; ++i, ++position, ++uv)
            *uv = Vector2f((position->x * transform.x + transform.y) / width, (position->y * transform.z + transform.w) / height);
        benchmark::DoNotOptimize(mesh->m_VertexData.GetDataPtr());
    }
    mesh->Release();
}
}

namespace
{
constexpr uint32_t kBatchedSprites = 5000;
// Must divide kBatchedSprites evenly, since SpriteBatches takes full batches of this size and
// would otherwise read past the last item.
constexpr uint32_t kSpritesPerBatch = 100;

// Chunks in plain memory, reused for every request.
class SpriteBenchChunkVBO : public TestDynamicVBO
{
public:
    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType, DynamicVBOChunkHandle* handle) override
    {
        // Once the vectors have grown to the largest request, further chunks allocate nothing.
        // Each request reuses the same memory, so a chunk's contents last only until the next one.
        vertices.resize(size_t(stride) * maxVertices);
        indices.resize(maxIndices);
        handle->vertexPointer = vertices.data();
        handle->indexPointer = indices.data();
        return true;
    }
    void ReleaseChunk(DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}
    // Drawing does nothing, so SpriteBatches measures the preparation of the batches and not their
    // submission.
    void DrawChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, const DynamicVBOSubRange*, int32_t) override {}

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

class SpriteBenchDevice : public TestGfxDevice
{
public:
    // The initialiser reads the current device before the body replaces it; the destructor relies
    // on that to put the old one back.
    SpriteBenchDevice() : m_Previous(GetGfxDeviceUnchecked()) { SetGfxDevice(this); }
    ~SpriteBenchDevice() override { SetGfxDevice(m_Previous); }
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<SpriteBenchChunkVBO>(GetMemoryLabel()); }

private:
    GfxDevice* m_Previous;
};

// Quad sprite nodes of one render data, each moved by its own matrix.
struct SpriteBenchScene
{
    SpriteBenchScene()
    {
        renderData.GenerateQuadMesh(Rectf(0, 0, 32, 32), Vector2f(), 100.0f);
        mesh = renderData.AcquireSharedMeshData();
        // Sized once, before the nodes take pointers to its elements; growing it later would leave
        // customData dangling.
        data.resize(kBatchedSprites);
        queue.GetNodeArrayInternal().resize_uninitialized(kBatchedSprites);
        for (uint32_t i = 0; i < kBatchedSprites; ++i)
        {
            // Odd sprites are flipped, so neighbours in a batch differ in flipX while sharing one
            // mesh.
            data[i] = SpriteNodeData{ nullptr, mesh, Vector4f(), ColorRGBAf(1, 1, 1, 1), (i & 1) != 0, false };
            RenderNode& node = queue.GetNodes()[i];
            // The array was resized without initialising its elements, so each node gets a whole
            // value before single fields are set.
            node = RenderNode{};
            node.customData = &data[i];
            node.transform.worldMatrix = Matrix4x4f::identity;
            // Column 3 of the matrix holds the translation. The sprites form rows of 71, so sprite
            // 75 moves by x = 0.4 and y = 0.1.
            node.transform.worldMatrix.Get(0, 3) = float(i % 71) * 0.1f;
            node.transform.worldMatrix.Get(1, 3) = float(i / 71) * 0.1f;
            items.push_back(RenderNodeBatchItem{ i, 0 });
        }
    }
    ~SpriteBenchScene()
    {
        // The nodes go first, since they point into data, whose entries refer to the mesh released
        // next.
        queue.GetNodeArrayInternal().clear();
        mesh->Release();
    }

    SpriteRenderData renderData;
    SharedMeshData* mesh;
    std::vector<SpriteNodeData> data;
    std::vector<RenderNodeBatchItem> items;
    RenderNodeQueue queue{ kMemTempJobAlloc };
};

void SpriteBatches(benchmark::State& state)
{
    // Declared before the scene so that it is destroyed after it, and the earlier device returns
    // only once the scene is gone.
    SpriteBenchDevice device;
    SpriteBenchScene scene;
    const uint32_t channels = 13;
    for (auto _ : state)
    {
        for (uint32_t first = 0; first < kBatchedSprites; first += kSpritesPerBatch)
        {
            // Covers the items from first to first + 99; the last batch starts at 4900.
            const RenderNodeBatch batch = { scene.items.data() + first, kSpritesPerBatch, true, true, false, nullptr };
            DrawSpriteNodeBatch(scene.queue, batch, channels);
        }
        // Makes the compiler treat the written chunk memory as observed, so the writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
}

// The same vertices written straight: positions through each matrix (x
// mirrored for the flipped half), colour and texture coordinates copied,
// indices rebased, into one buffer.
void SpritePlainLoop(benchmark::State& state)
{
    SpriteBenchScene scene;
    struct Vertex
    {
        Vector3f position;
        uint32_t colour;
        Vector2f uv;
    };
    std::vector<Vertex> vertices(size_t(kBatchedSprites) * 4);
    std::vector<uint16_t> indices(size_t(kBatchedSprites) * 6);
    const VertexData& source = scene.mesh->m_VertexData;
    const uint16_t* sourceIndices = scene.mesh->GetIndices();
    for (auto _ : state)
    {
        Vertex* out = vertices.data();
        uint16_t* index = indices.data();
        for (uint32_t i = 0; i < kBatchedSprites; ++i)
        {
            const RenderNode& node = scene.queue.GetNodes()[i];
            const SpriteNodeData& data = scene.data[i];
            StrideIterator<Vector3f> position = source.MakeStrideIterator<Vector3f>(kVertexChannelVertex);
            StrideIterator<Vector2f> uv = source.MakeStrideIterator<Vector2f>(kVertexChannelTexCoord0);
            // Restarts at 0 every 100 sprites, as indices do when each batch has its own vertices:
            // sprite 99 gives 396, sprite 100 gives 0 and sprite 250 gives 200.
            const uint16_t base = uint16_t((i % kSpritesPerBatch) * 4);
            for (uint32_t k = 0; k < 4; ++k, ++position, ++uv, ++out)
            {
                // The mirroring comes before the matrix, so a sprite flips about its own origin
                // and keeps its place in the world.
                const Vector3f p(data.flipX ? -position->x : position->x, position->y, position->z);
                *out = Vertex{ node.transform.worldMatrix.MultiplyPoint3(p), 0xFFFFFFFFu, *uv };
            }
            for (uint32_t k = 0; k < 6; ++k)
                *index++ = uint16_t(sourceIndices[k] + base);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(SpriteBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxTextureSize = 16384;
    caps.npotSupport = 2;
    // The current device for the benchmarks, except while SpriteBatches has its own installed.
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    s_UVTexture = ProduceResetObject<Texture2D>();
    s_UVTexture->InitTexture(256, 256, kTexFormatRGBA32, 0, 1, 1, nullptr);

    benchmark::Initialize(&argc, argv);
    // The ratio calls below look results up by these names, so a renamed benchmark must be changed
    // in both places.
    benchmark::RegisterBenchmark("SpriteOutline/TraceAndTessellate/256", TraceAndTessellate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpriteOutline/TessellateOnly/256", TessellateOnly)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpriteUVs/UpdateUVs/1000", UpdateUVs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpriteUVs/PlainLoop/1000", PlainUVLoop)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpriteBatches/5000", SpriteBatches)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SpriteBatches/PlainLoop/5000", SpritePlainLoop)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "SpriteOutline/TraceAndTessellate/256", "SpriteOutline/TessellateOnly/256");
    PrintTimeRatio(reporter, "SpriteUVs/UpdateUVs/1000", "SpriteUVs/PlainLoop/1000");
    PrintTimeRatio(reporter, "SpriteBatches/5000", "SpriteBatches/PlainLoop/5000");
    // Comes after the run, because the UV benchmarks use the texture until then.
    DestroySingleObject(s_UVTexture);
    benchmark::Shutdown();
    return 0;
}
