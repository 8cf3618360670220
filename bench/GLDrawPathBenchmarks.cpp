// The OpenGL ES draw path on a function table whose entry points do nothing
// but count: a 16-value program's parameter upload with unchanged values
// beside the same upload with its value cache defeated, and an indexed,
// instanced draw with unchanged state beside the bare GL draw call it ends
// in. The device, its program and buffers are made on a headless context
// first; only then is the table emptied. Prints time ratios.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/HeadlessGLESDevice.h"

namespace
{
// Measures what the device's own draw-side code costs once GL itself costs next to nothing. The
// scene is built once into a global that the benchmark bodies share. Two bodies apply the same
// packed parameter values, with the program's remembered copy left alone or overwritten first; the
// other two issue a draw, through the device or straight through its table. The entry point prints
// one ratio for each pair and measures nothing if the scene cannot be built.
const int kValueCount = 16;
// The values vector backs the raw pointer given to BindPreparedPrograms and to the parameter
// upload, so it must not be resized once the scene is built.
struct GLDrawPathScene
{
    GfxDeviceGLES* device = nullptr;
    GlslGpuProgramGLES* program = nullptr;
    std::vector<uint32_t> values;
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    uint32_t channelMask = 0;
};
GLDrawPathScene s_GLDrawPathScene;

// One text holds both stages, split by the VERTEX and FRAGMENT guards. Every uniform is added into
// gl_Position, so the GLSL compiler cannot drop one as unused; a dropped one would fail the count
// check in MakeGLDrawPathScene.
std::string ProgramText()
{
    std::string uniforms, sum;
    for (int i = 0; i < kValueCount; ++i)
    {
        uniforms += "uniform vec4 v" + std::to_string(i) + ";\n";
        sum += " + v" + std::to_string(i);
    }
    return "#ifdef VERTEX\n#version 320 es\nin vec4 in_POSITION0;\n" + uniforms + "void main() { gl_Position = in_POSITION0" + sum +
        "; }\n#endif\n#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
}

// The packed values of every loose vector, then the end words.
std::vector<uint32_t> PackedValues(const GpuProgramParameters& parameters)
{
    std::vector<uint32_t> words;
    const size_t count = parameters.GetValues().values.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Each vector takes five words: a header with 1 in the upper half and the index in the
        // lower, then four floats. Vector 2 is 0x00010002 followed by 8, 9, 10 and 11. Sixteen
        // vectors and the three closing words make 83.
        words.push_back((1u << 16) | static_cast<uint32_t>(i));
        for (int c = 0; c < 4; ++c)
        {
            const float value = static_cast<float>(i * 4 + static_cast<size_t>(c));
            uint32_t word;
            // Copies the bits of the float instead of converting its value: 1.0f becomes
            // 0x3F800000.
            memcpy(&word, &value, 4);
            words.push_back(word);
        }
    }
    words.insert(words.end(), { GpuProgramParameters::kEndWord, 0, 0xFFFFFFFFu });
    return words;
}

bool MakeGLDrawPathScene()
{
    GLDrawPathScene& scene = s_GLDrawPathScene;
    scene.device = headless_gles::CreateDevice();
    if (scene.device == nullptr)
        return false;
    const std::string text = ProgramText();
    GpuProgramCreationRecord record;
    scene.program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    // The pointer is tested before it is used. The count must be exactly 16, so that the packed
    // words describe the full set the benchmark is meant to upload.
    if (scene.program == nullptr || !scene.program->IsSupported() || scene.program->GetParameters().GetValues().values.size() != kValueCount)
        return false;
    // The creation call fills the record, so the mask can only be taken after it.
    scene.channelMask = static_cast<uint32_t>(record.vertexChannels);
    scene.values = PackedValues(scene.program->GetParameters());
    // Four vertices of four floats, 64 bytes at a stride of 16. The contents do not matter,
    // because the draws start only after the table has been emptied.
    const float positions[16] = {};
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    scene.vertices = scene.device->CreateBuffer(GfxBufferDesc{ sizeof(positions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 16 }, positions, 0);
    scene.indices = scene.device->CreateBuffer(GfxBufferDesc{ sizeof(indices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices, 0);
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 4 };
    scene.declaration = scene.device->GetVertexDeclaration(layout);
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = scene.program;
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(scene.values.data());
    scene.device->BindPreparedPrograms(stages);
    // This has to come last: creating the program and buffers above needs real answers from GL,
    // such as object names and link status.
    FillNoOpGL(scene.device->GetFunctionTable());
    return true;
}

template<bool Cached>
void ApplyValues(benchmark::State& run)
{
    GLDrawPathScene& scene = s_GLDrawPathScene;
    const uint8_t* values = reinterpret_cast<const uint8_t*>(scene.values.data());
    // A reference to the program's own cache, so the fill below changes what the next upload
    // compares against.
    dynamic_array<uint32_t>& cache = scene.program->uniformCache.values;
    for (auto _ : run)
    {
        // The largest packed value is 63.0f, 0x427C0000, so no packed word equals 0x7FC00000 and
        // every vector looks changed. The fill is inside the timed loop, so its cost counts
        // towards the defeated version.
        if constexpr (!Cached)
            std::fill(cache.begin(), cache.end(), 0x7FC00000u);
        ApplyGlslProgramParameters(*scene.device, *scene.program, scene.program->GetParameters(), values);
    }
}

void DrawIndexedStreams(benchmark::State& run)
{
    // The arguments are the same in every iteration, so after the first draw the device finds its
    // state unchanged.
    GLDrawPathScene& scene = s_GLDrawPathScene;
    const VertexStreamSource stream{ scene.vertices, 16 };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 4, 0, 4, 3 };
    for (auto _ : run)
        scene.device->DrawIndexedStreams(scene.indices, &stream, 1, &range, 1, scene.declaration, scene.channelMask);
}

void BareDrawCall(benchmark::State& run)
{
    // Goes through the same table as the device's draw, so both pay for the same counting entry
    // and the ratio shows the device's own work.
    GLFunctionTable& gl = s_GLDrawPathScene.device->GetFunctionTable();
    for (auto _ : run)
        gl.glDrawElementsInstancedBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 3, 4);
}
}

TARVO_BENCHMARK_PROGRAM(GLDrawPathBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    if (!MakeGLDrawPathScene())
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        // Returns 0, so a machine without the headless device does not count as a failed run.
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ApplyUnchangedValues", ApplyValues<true>);
    benchmark::RegisterBenchmark("ApplyValuesCacheDefeated", ApplyValues<false>);
    benchmark::RegisterBenchmark("DrawIndexedStreamsUnchangedState", DrawIndexedStreams);
    benchmark::RegisterBenchmark("BareDrawCall", BareDrawCall);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // These names must match the registered ones exactly, as the reporter looks the times up by
    // name.
    PrintTimeRatio(reporter, "ApplyUnchangedValues", "ApplyValuesCacheDefeated");
    PrintTimeRatio(reporter, "DrawIndexedStreamsUnchangedState", "BareDrawCall");
    benchmark::Shutdown();
    return 0;
}
