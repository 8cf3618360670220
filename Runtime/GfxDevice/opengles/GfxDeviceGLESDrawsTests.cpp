/*
 * Draws and clears small scenes through the GLES graphics device, then checks the outcome by pixel
 * readback, GL state queries, call counts, frame counters and log messages. The fixture builds the
 * buffers, vertex declaration and program that the tests share, and its helpers bind the program,
 * pick a target, draw and read back. Replaced function-table entries leave the last clear mask,
 * the last draw mode or a list of calls in file-level state, which a test compares afterwards. The
 * longest test uses that list to hold the repeated-draw path to what the general path issues for
 * the same input.
 */
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"

namespace
{
GLenum s_DrawMode = 0;
// Holds the last mask, not a union of masks, and is not reset between tests, so a test has to
// cause a clear of its own before it reads this.
GLbitfield s_ClearMask = 0;
// Forwards to the real glClear, so the framebuffer is still cleared while the mask is being
// recorded.
void GL_APIENTRY RecordClear(GLbitfield mask)
{
    s_ClearMask = mask;
    glClear(mask);
}
// Swallows the draw: nothing reaches GL, so once this is installed a test can check the mode but
// not the pixels. The parameter list has to match glDrawElementsInstancedBaseVertex, the entry it
// replaces.
void GL_APIENTRY RecordDrawMode(GLenum mode, GLsizei, GLenum, const void*, GLsizei, GLint) { s_DrawMode = mode; }

// Every entry point of a table can be pointed at a recorder that lists the
// call with its arguments and then forwards it.
std::vector<std::string> s_Recorded;

// Pointers are written as integers, which also covers byte offsets passed as pointers. Two
// recorded calls therefore compare equal when they pass the same address or offset; the memory
// behind a pointer is not compared.
template<class T>
std::string ArgumentText(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return std::to_string(reinterpret_cast<uintptr_t>(value));
    else
        return std::to_string(value);
}

// Slot is a pointer to the table member. It makes a distinct type for each entry, so two entries
// with the same signature still get their own s_Real and s_Name instead of overwriting each
// other's.
template<auto Slot, class F>
struct RecordingGL;

template<auto Slot, class R, class... A>
struct RecordingGL<Slot, R (*)(A...)>
{
    // The entry's function from before recording began; Call forwards to it and switching
    // recording off puts it back.
    inline static R (*s_Real)(A...) = nullptr;
    inline static const char* s_Name = "";
    static R Call(A... args)
    {
        // Builds the name followed by the arguments, separated by spaces: glClear with
        // GL_COLOR_BUFFER_BIT becomes "glClear 16384".
        std::string call = s_Name;
        ((call += " " + ArgumentText(args)), ...);
        s_Recorded.push_back(call);
        // An entry can be null in the table. The call is still listed, and a default value is
        // returned because there is nothing to forward to.
        if (s_Real == nullptr)
        {
            if constexpr (!std::is_void_v<R>)
                return R();
            else
                return;
        }
        return s_Real(args...);
    }
};

// Points every entry point at its recorder, or back at the real one.
void RecordGLCalls(GLFunctionTable& table, bool record)
{
// Calls must alternate, first with true and then with false. A second true in a row would save
// Call itself as s_Real, and the next GL call would recurse without end; a false before the first
// true would write null into the table.
#define RECORD_GL(name)                                                            \
    {                                                                              \
        using Recorder = RecordingGL<&GLFunctionTable::name, decltype(table.name)>; \
        if (record)                                                                \
        {                                                                          \
            Recorder::s_Real = table.name;                                         \
            Recorder::s_Name = #name;                                              \
            table.name = &Recorder::Call;                                          \
        }                                                                          \
        else                                                                       \
            table.name = Recorder::s_Real;                                         \
    }
// The type argument can be dropped, since RECORD_GL takes the entry's type from decltype.
#define RECORD_GL_TYPED(type, name) RECORD_GL(name)
    GL_FUNCTION_TABLE_ENTRIES(RECORD_GL, RECORD_GL_TYPED, RECORD_GL_TYPED)
#undef RECORD_GL
#undef RECORD_GL_TYPED
}

// The expected 64 × 64 RGBA8 image of the instanced draw.
std::vector<uint8_t> ExpectedQuads()
{
    // Starts at zero, so pixels outside the quads end up opaque black once alpha is set below. A
    // target must therefore be cleared to (0, 0, 0, 1) before the draw for the comparison to hold.
    std::vector<uint8_t> image(64 * 64 * 4, 0);
    // Lower corners and colors of three 16 x 16 quads. Red covers x 0 to 15 and y 0 to 15, green
    // starts at x 32, and blue starts at y 32. Row 0 is the bottom row, the order in which
    // glReadPixels returns rows.
    const struct
    {
        int x, y;
        uint8_t r, g, b;
    } quads[] = { { 0, 0, 255, 0, 0 }, { 32, 0, 0, 255, 0 }, { 0, 32, 0, 0, 255 } };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Four bytes per pixel, 64 pixels per row: the green quad starts at byte 32 * 4 = 128,
            // the blue one at byte 32 * 64 * 4 = 8192.
            uint8_t* pixel = &image[static_cast<size_t>((y * 64 + x) * 4)];
            pixel[3] = 255;
            for (const auto& quad : quads)
                if (x >= quad.x && x < quad.x + 16 && y >= quad.y && y < quad.y + 16)
                {
                    pixel[0] = quad.r;
                    pixel[1] = quad.g;
                    pixel[2] = quad.b;
                }
        }
    return image;
}

class GfxDeviceGLESDrawTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        s_Calls.clear();
        // The stride of 8 bytes is one two-float position. The index buffer below uses 2-byte
        // indices, and its 16 bytes hold 8 of them, a limit the range tests rely on.
        GfxBufferDesc vertexDesc{ sizeof(kPositions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 };
        GfxBufferDesc indexDesc{ sizeof(kIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
        vertices = device->CreateBuffer(vertexDesc, kPositions, 0);
        indices = device->CreateBuffer(indexDesc, kIndices, 0);
        VertexChannelLayout layout;
        // Zeroes the whole layout first, so the channels other than the position channel set below
        // carry no leftover stack data into the declaration.
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
        declaration = device->GetVertexDeclaration(layout);
        const std::string text = kInstancedProgram;
        GpuProgramCreationRecord record;
        program = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
        ASSERT_TRUE(program->IsSupported());
        // The record is local to SetUp, so the channel mask is kept in the fixture: the draws that
        // use this program have to pass it along with the declaration.
        channelMask = static_cast<uint32_t>(record.vertexChannels);
        GfxRasterState noCulling{ 0, 0, 0.0f };
        device->SetRasterState(device->CreateRasterState(noCulling));
    }

    void TearDown() override
    {
        // When SetUp stops at its first assertion there is no device to release objects through.
        // The fixture's objects go before the base class teardown, while the device is still
        // usable.
        if (device != nullptr)
        {
            device->DestroyGpuProgram(program);
            device->DeleteBuffer(vertices);
            device->DeleteBuffer(indices);
        }
        GfxDeviceGLESTest::TearDown();
    }

    void BindProgram()
    {
        PreparedProgramStages stages;
        // A single program object carries the GLSL of its stages, so filling the vertex slot is
        // enough; the tests bind their own programs, including the tessellation one, the same way.
        stages.programs[kShaderStageVertex] = program;
        stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutEntries);
        device->BindPreparedPrograms(stages);
        device->UpdateConstantBuffer(Varnith::MakeFastPropertyName("TarvoDrawCallInfo"), sizeof(kDrawCallInfo), kDrawCallInfo);
    }

    void DrawQuads(uint32_t instances = 3)
    {
        const VertexStreamSource stream{ vertices, 8 };
        // Reads as topology, first index byte, index count, base vertex, first vertex, vertex
        // count and instance count. Six 2-byte indices from byte 0 use 12 of the 16 index bytes.
        // Base vertex 4 makes the draw depend on base-vertex handling, and the three default
        // instances match the three quads of ExpectedQuads.
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 4, 0, 4, instances };
        device->DrawIndexedStreams(indices, &stream, 1, &range, 1, declaration, channelMask);
    }

    // The 64 × 64 pixels of the bound draw framebuffer.
    std::vector<uint8_t> ReadBound()
    {
        // Asks the framebuffer manager which framebuffer is bound for drawing, because
        // glReadPixels reads from the separate GL_READ_FRAMEBUFFER binding. That binding is
        // changed directly in GL here, not through the device.
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Prefilled with 0x11, a value found neither in the cleared background nor in the quads,
        // so a read that writes nothing cannot pass as a black image.
        std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The caller owns the surface and has to hand it to DestroyRenderSurface.
    RenderSurfaceBase* MakeRenderTexture()
    {
        return device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    }

    // Passing null selects the back buffer. No depth surface is attached; a test that needs one
    // fills a RenderTargetSetup itself.
    void SetTarget(RenderSurfaceBase* color)
    {
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, color, nullptr);
        SetRenderTargets(*device, setup);
    }

    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    GlslGpuProgramGLES* program = nullptr;
    uint32_t channelMask = 0;
};

// Runs both ways of applying base vertex 4, the GL base-vertex draw and the fallback without it,
// against both kinds of target. The four images must be identical, so neither path may shift
// vertices or flip rows.
TEST_F(GfxDeviceGLESDrawTest, InstancedQuadsWithABaseVertexLandInARenderTextureAndTheBackBuffer)
{
    for (const bool baseVertex : { true, false })
    {
        // Overrides the detected capability, so the fallback is exercised even on a driver that
        // supports base-vertex draws.
        GetGraphicsCaps().gles.hasBaseVertex = baseVertex;
        RenderSurfaceBase* target = MakeRenderTexture();
        ASSERT_FALSE(IsNoneSurface(target));
        SetTarget(target);
        BindProgram();
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        DrawQuads();
        EXPECT_TRUE(ExpectedQuads() == ReadBound()) << "render texture, base vertex support " << baseVertex;

        device->BeginFrame();
        // The shell gives the back buffer its size; the viewport stands in.
        device->SetViewport(RectInt{ 0, 0, 64, 64 });
        // There is no explicit clear in this half: the first draw after BeginFrame clears the back
        // buffer to opaque black, which supplies the background ExpectedQuads needs.
        BindProgram();
        DrawQuads();
        // The render texture already holds the same image, so the pixel check alone could pass on
        // the wrong framebuffer. This confirms that the read comes from the default one.
        EXPECT_EQ(GetActiveFramebufferManager(*device).GetDefaultFramebuffer().name, GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        EXPECT_TRUE(ExpectedQuads() == ReadBound()) << "back buffer, base vertex support " << baseVertex;
        device->EndFrame();
        device->DestroyRenderSurface(target);
    }
}

// The shader writes the five words of a GL indexed indirect command: index count 6, instance count
// 3, first index 0, base vertex 4 and a final 0. That is the same draw as DrawQuads, so the same
// image is expected.
TEST_F(GfxDeviceGLESDrawTest, IndirectDrawTakesItsCountsFromABufferADispatchWroteAndCountsNothing)
{
    // The quad's 6 indices at base vertex 4, three instances.
    const char writeArguments[] = "#version 310 es\nlayout(local_size_x = 1) in;\nlayout(std430, binding = 0) buffer Args { uint words[]; };\n"
                                  "void main() { words[0] = 6u; words[1] = 3u; words[2] = 0u; words[3] = 4u; words[4] = 0u; }\n";
    ComputeProgramHandle* compute = device->CreateComputeProgram(reinterpret_cast<const uint8_t*>(writeArguments), strlen(writeArguments));
    ASSERT_NE(nullptr, compute);
    // Id 1 with five 4-byte elements, 20 bytes, exactly one indirect command.
    device->CreateComputeBuffer(1, 5, 4, kComputeBufferIndirectArguments);
    BindComputeWriteTarget(*device, 1, 0, 0);
    device->DispatchComputeProgram(compute, 1, 1, 1);

    RenderSurfaceBase* target = MakeRenderTexture();
    SetTarget(target);
    BindProgram();
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Reset after the setup work, so the zero checks at the end cover just the two indirect draws.
    device->GetFrameStats().ResetCounters();
    const VertexStreamSource stream{ vertices, 8 };
    // An id without a compute buffer draws nothing.
    device->DrawIndexedStreamsIndirect(indices, &stream, 1, kPrimitiveTriangles, 7, 0, declaration, channelMask);
    // The cleared image with no quads: color bytes 0 and, from index 3 in steps of 4, alpha 255.
    std::vector<uint8_t> black(64 * 64 * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4)
        black[i] = 255;
    EXPECT_TRUE(black == ReadBound());
    device->DrawIndexedStreamsIndirect(indices, &stream, 1, kPrimitiveTriangles, 1, 0, declaration, channelMask);
    EXPECT_TRUE(ExpectedQuads() == ReadBound());
    // The counts are in a buffer that a shader wrote, and the frame statistics are expected to
    // leave such a draw out instead of estimating it.
    EXPECT_EQ(0, device->GetFrameStats().counters.drawCalls);
    EXPECT_EQ(0, device->GetFrameStats().counters.batches);
    device->DestroyRenderSurface(target);
    device->DestroyComputeBuffer(1);
    device->DestroyComputeProgram(compute);
}

// The instanced scene whose fragments each append one word to the buffer at
// binding 0, counted at byte 4 of atomic-counter binding 0. The texture
// buffer is listed before the storage block among the program's buffers.
const char kAppendingProgram[] =
    "#ifdef VERTEX\n#version 320 es\nin vec2 in_POSITION0;\n"
    "layout(std140) uniform TarvoDrawCallInfo { vec4 tarvo_Colors[3]; vec4 tarvo_Offsets[3]; };\n"
    "void main() { gl_Position = vec4(in_POSITION0 + tarvo_Offsets[gl_InstanceID].xy, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 320 es\nprecision highp float;\nout vec4 o;\n"
    "layout(std430, binding = 0) buffer Hits { uint hits[]; };\nlayout(binding = 0, offset = 4) uniform atomic_uint Hits_counter;\n"
    "uniform highp usamplerBuffer lookup;\n"
    "void main() { uint i = atomicCounterIncrement(Hits_counter); if (i < 1024u) hits[i] = 1u + texelFetch(lookup, 0).x; o = vec4(1.0); }\n#endif\n";

// Checks that the append counter is attached where the program declares it, at byte 4 and not byte
// 0, and that a writable target is used only by a program that has a buffer for it.
TEST_F(GfxDeviceGLESDrawTest, ABufferTargetIsWrittenWithTheCounterTheBoundProgramDeclares)
{
    const std::string text = kAppendingProgram;
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES* appending = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    ASSERT_TRUE(appending->IsSupported());
    // Room for 1024 words, more than the 768 fragments drawn, so the shader's bound of 1024 does
    // not come into play. Buffer 2 is a single word that receives the copied counter.
    device->CreateComputeBuffer(1, 1024, 4, kComputeBufferAppend);
    device->CreateComputeBuffer(2, 1, 4, 0);
    // The draw adds to whatever the counter holds, so it has to start from 0 for the total to
    // equal the number of fragments.
    device->SetComputeBufferCounterValue(1, 0);
    device->BindWritableBuffer(0, 1);
    RenderSurfaceBase* target = MakeRenderTexture();
    SetTarget(target);

    // A program without buffers leaves the target unbound.
    BindProgram();
    DrawQuads();
    // The target is still bound to the device at slot 0, yet this draw must not mark it as written
    // by the GPU.
    EXPECT_EQ(0u, device->GetComputeResources().Find(1)->lastGpuWriteEpoch);

    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = appending;
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutEntries);
    device->BindPreparedPrograms(stages);
    device->UpdateConstantBuffer(Varnith::MakeFastPropertyName("TarvoDrawCallInfo"), sizeof(kDrawCallInfo), kDrawCallInfo);
    DrawQuads();
    // A recognizable value that differs from the expected 768, so a count copy that does nothing
    // shows up in the check.
    const uint32_t unset = 0xDEADu;
    device->SetComputeBufferData(2, &unset, 4, 0);
    device->CopyComputeBufferCount(1, 2, 0);
    uint32_t count = 0;
    device->GetComputeBufferData(2, &count, 4, 0);
    // 3 * 256 = 768. The two triangles of a quad share a diagonal, and GL's fill rule gives a
    // pixel on a shared edge to one of them, so no fragment is counted twice.
    EXPECT_EQ(3u * 16u * 16u, count) << "one per fragment of the three 16 x 16 quads";
    device->UnbindWritableTargets();
    device->DestroyRenderSurface(target);
    device->DestroyComputeBuffer(1);
    device->DestroyComputeBuffer(2);
    device->DestroyGpuProgram(appending);
}

// Fixes what the statistics count: one batch per accepted call and one draw call per range,
// including ranges that GL executes differently or not at all.
TEST_F(GfxDeviceGLESDrawTest, DrawsAreCountedPerRangeAndBatch)
{
    BindProgram();
    device->GetFrameStats().ResetCounters();
    const VertexStreamSource stream{ vertices, 8 };
    // The first range is instanced. The second has instance count 0 and is expected to draw and
    // count as one instance. The third uses quads, for which none of the three watched entry
    // points is called although the range is still counted.
    const DrawBuffersRange ranges[] = {
        { kPrimitiveTriangles, 0, 6, 4, 0, 4, 3 },
        { kPrimitiveTriangles, 0, 6, 4, 0, 4, 0 },
        { kPrimitiveQuads, 0, 8, 0, 0, 8, 1 },
    };
    COUNT_CALLS(device->GetFunctionTable(), glDrawElements, 0, true);
    COUNT_CALLS(device->GetFunctionTable(), glDrawElementsInstancedBaseVertex, 1, true);
    COUNT_CALLS(device->GetFunctionTable(), glDrawElementsBaseVertex, 2, true);
    device->DrawIndexedStreams(indices, &stream, 1, ranges, 3, declaration, channelMask);
    const GfxDeviceStats::Counters& counters = device->GetFrameStats().counters;
    EXPECT_EQ(1, counters.batches);
    EXPECT_EQ(3, counters.drawCalls);
    // Range by range: 3 instances of 2 triangles, 2 triangles, and 8 quad indices counted as 4
    // triangles, 12 in all. The vertices below are 12 + 4 + 8 = 24.
    EXPECT_EQ(3 * 2 + 2 + 4, counters.primitives);
    EXPECT_EQ(3 * 4 + 4 + 8, counters.vertices);
    EXPECT_EQ(1, CountOf("glDrawElementsInstancedBaseVertex"));
    EXPECT_EQ(1, CountOf("glDrawElementsBaseVertex"));
    EXPECT_EQ(0, CountOf("glDrawElements"));

    // Without a vertex declaration the call must leave the counters alone. They are read through a
    // reference and not reset, so the total stays at 3 here and after the refused range below.
    device->DrawIndexedStreams(indices, &stream, 1, ranges, 1, nullptr, channelMask);
    EXPECT_EQ(3, counters.drawCalls);
    // Starts at byte 6 and needs 6 * 2 = 12 bytes, ending at byte 18 of a 16-byte buffer.
    const DrawBuffersRange pastTheEnd{ kPrimitiveTriangles, 6, 6, 0, 0, 4, 1 };
    LogCapture log;
    device->DrawIndexedStreams(indices, &stream, 1, &pastTheEnd, 1, declaration, channelMask);
    log.ExpectMessage("DrawIndexedStreams: 6 indices at byte 6 pass the end of the 16-byte index buffer", kLogTypeError);
    EXPECT_EQ(3, counters.drawCalls);
}

// The repeated-range fast path against the general path: after the same
// first draw, each row changes one thing the fast path tests (or nothing)
// and draws once more; that draw's GL calls, log, counts and buffer stamps
// must be the general path's.
TEST_F(GfxDeviceGLESDrawTest, ADrawRepeatingTheLastStateIssuesWhatTheGeneralPathIssues)
{
    // A program without uniform blocks: no constant buffer to apply, so an
    // unchanged draw has nothing to prepare.
    const std::string text = "#ifdef VERTEX\n#version 320 es\nin vec2 in_POSITION0;\nvoid main() { gl_Position = vec4(in_POSITION0, 0.0, 1.0); }\n#endif\n"
                             "#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES* plain = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    ASSERT_TRUE(plain->IsSupported());
    const uint32_t mask = static_cast<uint32_t>(record.vertexChannels);
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = plain;
    const uint32_t noBlockValues[] = { 0x0000FFFFu, 0, 0xFFFFFFFFu };
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(noBlockValues);
    device->BindPreparedPrograms(stages);

    GLFunctionTable& gl = device->GetFunctionTable();
    GraphicsCaps& caps = GetGraphicsCaps();
    // A copy of the whole capability block, restored after each draw, so a row that changes a
    // capability does not affect the next one.
    const GlesCaps savedCaps = caps.gles;
    const DrawBuffersRange quad{ kPrimitiveTriangles, 0, 6, 4, 0, 4, 3 };
    RenderSurfaceBase* target = MakeRenderTexture();
    struct Row
    {
        // The row's name labels its failures. The change runs between the two draws of a run;
        // stride, indexed and streamCount default to the values of the first draw, so a row lists
        // only what differs.
        const char* name;
        DrawBuffersRange range;
        std::function<void()> change;
        uint32_t stride = 8;
        bool indexed = true;
        int32_t streamCount = 1;
    };
    const auto nothing = [] {};
    // The two rows about the index buffer's end sit on either side of the limit: from byte 6, six
    // indices end at byte 18 and are refused, while from byte 4 they end at exactly 16 and are
    // accepted.
    const Row rows[] = {
        { "nothing changed", quad, nothing },
        { "one instance at base vertex 0", { kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 }, nothing },
        { "instance count 0", { kPrimitiveTriangles, 2, 4, 4, 0, 4, 0 }, nothing },
        { "a triangle strip", { kPrimitiveTriangleStrip, 0, 4, 4, 0, 4, 2 }, nothing },
        { "lines", { kPrimitiveLines, 0, 6, 0, 0, 4, 1 }, nothing },
        { "a line strip", { kPrimitiveLineStrip, 0, 6, 0, 0, 4, 1 }, nothing },
        { "quads, which GL cannot draw", { kPrimitiveQuads, 0, 8, 0, 0, 8, 1 }, nothing },
        { "points on an ES context", { kPrimitivePoints, 0, 6, 0, 0, 4, 1 }, nothing },
        { "points on a desktop context", { kPrimitivePoints, 0, 6, 0, 0, 4, 1 }, [&] { caps.gles.isDesktop = true; } },
        { "a topology past points", { kPrimitivePoints + 1, 0, 6, 0, 0, 4, 1 }, nothing },
        { "indices past the end", { kPrimitiveTriangles, 6, 6, 0, 0, 4, 1 }, nothing },
        { "indices up to the end", { kPrimitiveTriangles, 4, 6, 0, 0, 4, 1 }, nothing },
        { "a geometry stage expecting points", quad, [&] {
             plain->hasGeometry = true;
             plain->geometryInputPrimitive = kPrimitivePoints;
         } },
        { "a geometry stage expecting triangles", quad, [&] {
             plain->hasGeometry = true;
             plain->geometryInputPrimitive = kPrimitiveTriangles;
         } },
        { "another element buffer bound since", quad, [&] { gl.BindElementArray(0); } },
        { "an attribute switched off since", quad, [&] { gl.DisableVertexAttribute(0); } },
        { "the state invalidated since", quad, [&] { device->InvalidateState(); } },
        { "a render target set since", quad, [&] { SetTarget(target); } },
        { "no base-vertex draws", quad, [&] { caps.gles.hasBaseVertex = false; } },
        { "another stride", quad, nothing, 16 },
        { "no index buffer", quad, nothing, 8, false },
        { "a second stream", quad, nothing, 8, true, 2 },
    };
    // The second stream's buffer, stamped only by a draw that reads it.
    GfxBuffer* second = device->CreateBuffer(GfxBufferDesc{ sizeof(kPositions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 }, kPositions, 0);
    struct Outcome
    {
        std::vector<std::string> calls, log;
        int32_t drawCalls, primitives, vertices, batches;
        bool stamped;
    };
    // Performs one measured draw. The unmeasured draw at the start puts the device into the same
    // state on each run, so the fast and the general result differ only by the path taken. It goes
    // through DrawIndexedStreams in both cases.
    const auto draw = [&](const Row& row, bool general) {
        const VertexStreamSource first{ vertices, 8 };
        device->DrawIndexedStreams(indices, &first, 1, &quad, 1, declaration, mask);
        row.change();
        // Moves to a new frame number, so the stamps the first draw left on the buffers are out of
        // date and a current stamp can come only from the measured draw.
        DataBufferPoolGLES::Get().AdvanceFrame();
        device->GetFrameStats().ResetCounters();
        // Messages that are logged once would otherwise appear in the fast run and be suppressed
        // in the general run, and the two logs would differ for that reason alone.
        ClearLogMessageOnceSet();
        LogCapture log(LogCapture::kAllowErrors);
        s_Recorded.clear();
        // Recording begins after the row's change, so GL calls made by the change itself are not
        // in the list.
        RecordGLCalls(gl, true);
        // Both streams are in the array for each row, but streamCount decides how many the draw
        // may read.
        const VertexStreamSource streams[] = { { vertices, row.stride }, { second, 8 } };
        GfxBuffer* indexBuffer = row.indexed ? indices : nullptr;
        if (general)
            device->DrawIndexedStreamsGeneral(indexBuffer, streams, row.streamCount, &row.range, 1, *static_cast<VertexDeclarationGLES*>(declaration), mask);
        else
            device->DrawIndexedStreams(indexBuffer, streams, row.streamCount, &row.range, 1, declaration, mask);
        RecordGLCalls(gl, false);
        Outcome outcome;
        outcome.calls = s_Recorded;
        for (const CapturedLogMessage& message : log.GetMessages())
            outcome.log.push_back(message.message);
        const GfxDeviceStats::Counters& counters = device->GetFrameStats().counters;
        outcome.drawCalls = counters.drawCalls;
        outcome.primitives = counters.primitives;
        outcome.vertices = counters.vertices;
        outcome.batches = counters.batches;
        const uint32_t frame = DataBufferPoolGLES::Get().GetCurrentFrame();
        // True when the index buffer and first vertex buffer were stamped in this frame and the
        // second buffer was stamped exactly when two streams were passed. Stamping an unused
        // buffer fails the check just as skipping a used one does.
        outcome.stamped = static_cast<BufferGLES*>(indices)->dataBuffer->GetUsedFrame() == frame
            && static_cast<BufferGLES*>(vertices)->dataBuffer->GetUsedFrame() == frame
            && (static_cast<BufferGLES*>(second)->dataBuffer->GetUsedFrame() == frame) == (row.streamCount == 2);
        caps.gles = savedCaps;
        plain->hasGeometry = false;
        // Back to the back buffer, so that a row setting the target finds
        // it not yet bound.
        SetTarget(nullptr);
        return outcome;
    };
    for (const Row& row : rows)
    {
        const Outcome fast = draw(row, false);
        const Outcome general = draw(row, true);
        EXPECT_EQ(general.calls, fast.calls) << row.name;
        EXPECT_EQ(general.log, fast.log) << row.name;
        EXPECT_EQ(general.drawCalls, fast.drawCalls) << row.name;
        EXPECT_EQ(general.primitives, fast.primitives) << row.name;
        EXPECT_EQ(general.vertices, fast.vertices) << row.name;
        EXPECT_EQ(general.batches, fast.batches) << row.name;
        EXPECT_EQ(general.stamped, fast.stamped) << row.name;
        // Matching results could still both lack stamps, so the stamp itself is required too, even
        // for rows whose range is refused or cannot be drawn. The row without an index buffer is
        // exempt, since indices is not passed there.
        EXPECT_TRUE(fast.stamped || !row.indexed) << row.name;
    }
    // An unchanged draw issues the draw alone: the state is all in place.
    EXPECT_EQ(1u, draw(rows[0], false).calls.size());
    device->DeleteBuffer(second);
    device->DestroyRenderSurface(target);
    device->DestroyGpuProgram(plain);
}

TEST_F(GfxDeviceGLESDrawTest, WithoutBaseVertexSupportAttributesMoveOnlyWhenTheBaseVertexChanges)
{
    GetGraphicsCaps().gles.hasBaseVertex = false;
    BindProgram();
    const VertexStreamSource stream{ vertices, 8 };
    // Base vertices 0, 0 and 4. The attribute pointer is set for the first range, kept for the
    // second and moved for the third, by 4 * 8 = 32 bytes: two pointer calls for three draws.
    // Setting it for each range would give three.
    const DrawBuffersRange ranges[] = {
        { kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 },
        { kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 },
        { kPrimitiveTriangles, 0, 6, 4, 0, 4, 1 },
    };
    COUNT_CALLS(device->GetFunctionTable(), glVertexAttribPointer, 0, true);
    COUNT_CALLS(device->GetFunctionTable(), glDrawElements, 1, true);
    device->DrawIndexedStreams(indices, &stream, 1, ranges, 3, declaration, channelMask);
    EXPECT_EQ(2, CountOf("glVertexAttribPointer"));
    EXPECT_EQ(3, CountOf("glDrawElements"));
}

// A GL clear obeys the color write mask, so the device has to enable writes before it can clear
// under a blend state that masks them.
TEST_F(GfxDeviceGLESDrawTest, AClearUnderWriteMaskZeroStillClearsAndTheCallersBlendStateReturns)
{
    RenderSurfaceBase* target = MakeRenderTexture();
    SetTarget(target);
    GfxBlendState masked = {};
    masked.targets[0] = GfxRenderTargetBlendState{ 0, 1, 0, 1, 0, 0, 0, 0 };
    const DeviceBlendState* noWrites = device->CreateBlendState(masked);
    device->SetBlendState(noWrites);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    const std::vector<uint8_t> pixels = ReadBound();
    EXPECT_EQ(0, pixels[0]);
    EXPECT_EQ(255, pixels[2]);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // After the clear the GL mask is still open; the blend state set earlier is not put back by
    // Clear itself.
    EXPECT_TRUE(mask[0] && mask[3]);
    // Sets the same state object again. The device must not skip this as already current, because
    // the clear changed the mask underneath it.
    device->SetBlendState(noWrites);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    device->DestroyRenderSurface(target);
}

TEST_F(GfxDeviceGLESDrawTest, ClearsSkipNoneTargetsAndReplaceTheBindTimeClear)
{
    RenderSurfaceBase* target = MakeRenderTexture();
    SetTarget(target);
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    device->DiscardContents(target);
    // Leaves the target and returns to it, so that it is bound anew after its contents were
    // discarded.
    SetTarget(nullptr);
    SetTarget(target);
    COUNT_CALLS(device->GetFunctionTable(), glClear, 0, true);
    device->Clear(kGfxClearColor | kGfxClearStencil, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    // One glClear has to serve both the discarded contents and the requested color. The pixel
    // check below then finds the green of this clear instead of the earlier red.
    EXPECT_EQ(1, CountOf("glClear"));
    EXPECT_EQ(255, ReadBound()[1]);

    RenderSurfaceBase* none = device->AllocateSurfaceRecord(true);
    InitNoneSurface(static_cast<RenderSurfaceGLES&>(*none), true, 64, 64);
    SetTarget(none);
    // CountOf would otherwise still include the glClear from the first half.
    s_Calls.clear();
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    EXPECT_EQ(0, CountOf("glClear"));
    device->DestroyRenderSurface(none);
    device->DestroyRenderSurface(target);
}

TEST_F(GfxDeviceGLESDrawTest, GeometryTopologyMismatchesAreLoggedOnceAndTessellationDrawsPatches)
{
    BindProgram();
    // Set by hand on the bound program, so the check can be exercised without a geometry shader:
    // points are expected while DrawQuads submits triangles.
    program->hasGeometry = true;
    program->geometryInputPrimitive = kPrimitivePoints;
    {
        LogCapture log;
        DrawQuads();
        // The second draw repeats the mismatch, yet a single message is expected.
        DrawQuads();
        log.ExpectMessage("The given primitive topology does not match with the topology expected by the geometry shader", kLogTypeError);
    }
    program->hasGeometry = false;

    if (!GetGraphicsCaps().gles.hasTessellationShaders)
        GTEST_SKIP() << "the driver lacks tessellation shaders";
    const std::string text = std::string("#ifdef VERTEX\n#version 320 es\nin vec2 in_POSITION0;\nvoid main() { gl_Position = vec4(in_POSITION0, 0.0, 1.0); }\n#endif\n") +
        "#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n" +
        "#ifdef HULL\n#version 320 es\nlayout(vertices = 3) out;\nvoid main() { gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;"
        " gl_TessLevelOuter[0] = 1.0; gl_TessLevelOuter[1] = 1.0; gl_TessLevelOuter[2] = 1.0; gl_TessLevelInner[0] = 1.0; }\n#endif\n"
        "#ifdef DOMAIN\n#version 320 es\nlayout(triangles) in;\nvoid main() { gl_Position = gl_in[0].gl_Position; }\n#endif\n";
    GpuProgramCreationRecord record;
    GlslGpuProgramGLES* tessellation = static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = tessellation;
    const uint32_t noBlockValues[] = { 0x0000FFFFu, 0, 0xFFFFFFFFu };
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(noBlockValues);
    device->BindPreparedPrograms(stages);
    // DrawQuads has a base vertex and three instances, so with base-vertex support it goes through
    // this entry. The range still says triangles, and the recorder shows which mode GL is given
    // instead.
    device->GetFunctionTable().glDrawElementsInstancedBaseVertex = RecordDrawMode;
    DrawQuads();
    EXPECT_EQ(static_cast<GLenum>(GL_PATCHES), s_DrawMode);
    // Matches layout(vertices = 3) in the hull stage.
    EXPECT_EQ(3, tessellation->patchVertexCount);
    device->DestroyGpuProgram(tessellation);
}

TEST_F(GfxDeviceGLESDrawTest, TheFirstDrawOfAFrameClearsTheBackBufferAndStencilNeedsAStencilFormat)
{
    // Stays installed for both halves of the test, so the second one reads its mask from the same
    // variable.
    device->GetFunctionTable().glClear = RecordClear;
    device->BeginFrame();
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    BindProgram();
    DrawQuads();
    // The test has not called Clear at this point, so the mask comes from the clear that the
    // frame's first draw triggers.
    EXPECT_EQ(static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT), s_ClearMask);
    GLfloat color[4] = {};
    // Depth starts at 0 and stencil at -1, unlike the expected 1 and 0, so a query that writes
    // nothing fails the checks.
    GLfloat depth = 0.0f;
    GLint stencil = -1;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
    EXPECT_TRUE(color[0] == 0.0f && color[1] == 0.0f && color[2] == 0.0f && color[3] == 1.0f);
    EXPECT_EQ(1.0f, depth);
    EXPECT_EQ(0, stencil);
    device->EndFrame();

    RenderSurfaceBase* target = MakeRenderTexture();
    RenderSurfaceBase* depth16 = device->CreateRenderDepthSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 1, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, depth16);
    SetRenderTargets(*device, setup);
    device->Clear(kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Stencil was requested too, but the bit must be dropped for a depth surface without stencil.
    // The variable held all three bits before, so an equal value also proves that a new clear was
    // issued.
    EXPECT_EQ(static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT), s_ClearMask);
    device->BeginFrame();
    device->DestroyRenderSurface(depth16);
    device->DestroyRenderSurface(target);
}
}
