/*
 * Runs the device's program and texture binding against a GL context and checks the results by
 * counting intercepted GL calls and by reading state back from GL. The fixture builds small GLSL
 * programs around given matrix uniforms and binds them as prepared stages, after which the tests
 * change one input at a time and prepare or draw again. The call log is shared, so it has to be
 * cleared before each step whose calls are counted.
 */
#include <cstring>
#include <functional>
#include <string>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
const uint32_t kNoValues[] = { 0x0000FFFFu, 0, 0xFFFFFFFFu };

class GfxDeviceGLESProgramTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        // Drops the calls made while the device was created, so that they do not enter a test's
        // counts.
        s_Calls.clear();
    }

    // A program whose vertex stage reads the named matrix uniforms.
    GlslGpuProgramGLES* Make(const std::string& uniforms, const std::string& use)
    {
        // Both stages share one text and are told apart by the VERTEX and FRAGMENT defines. The
        // uniforms must take part in gl_Position: a GLSL compiler may drop an unused one, which
        // would then have no location and never be uploaded.
        const std::string text = "#ifdef VERTEX\n#version 320 es\nin vec4 in_POSITION0;\n" + uniforms + "\nvoid main() { gl_Position = " + use +
            " * in_POSITION0; }\n#endif\n#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
        GpuProgramCreationRecord record;
        return static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    }

    // Fills only the vertex slot, the one BindPreparedPrograms reads for a GLSL program.
    void Bind(GlslGpuProgramGLES* program)
    {
        PreparedProgramStages stages;
        stages.programs[kShaderStageVertex] = program;
        stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kNoValues);
        device->BindPreparedPrograms(stages);
    }
};

TEST_F(GfxDeviceGLESProgramTest, PerDrawMatricesAreUploadedOnlyWhenTheirSourceChanged)
{
    GlslGpuProgramGLES* program = Make("uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixInvV;", "tarvo_ObjectToWorld * tarvo_MatrixInvV");
    Bind(program);
    Matrix4x4f world;
    world.SetIdentity();
    world.Get(0, 3) = 5.0f;
    device->SetWorldMatrix(world);
    COUNT_CALLS(device->GetFunctionTable(), glUniformMatrix4fv, 0, true);
    device->PrepareDrawState();
    device->PrepareDrawState();
    // The first call uploads the world matrix and clears the dirty flag, so the second has nothing
    // to send. The program has no world-to-object uniform, hence no second upload for the inverse.
    EXPECT_EQ(1, CountOf("glUniformMatrix4fv"));

    Matrix4x4f view;
    view.SetIdentity();
    view.Get(1, 3) = 2.0f;
    device->SetViewMatrix(view);
    s_Calls.clear();
    device->PrepareDrawState();
    // A view change touches view, inverse view and view-projection, but of these the program
    // declares only the inverse view.
    EXPECT_EQ(1, CountOf("glUniformMatrix4fv"));
    GLfloat inverse[16] = {};
    glGetUniformfv(program->GetProgramName(), glGetUniformLocation(program->GetProgramName(), "tarvo_MatrixInvV"), inverse);
    // Element 13 is column 3, row 1 in GL's column-major order, the y translation: a view that
    // moves by 2 has an inverse that moves by -2.
    EXPECT_EQ(-2.0f, inverse[13]);
    device->DestroyGpuProgram(program);
}

// Only destroying the bound program may clear the binding; destroying any other must leave it
// alone.
TEST_F(GfxDeviceGLESProgramTest, DestroyingAnotherProgramKeepsTheBoundOne)
{
    GlslGpuProgramGLES* bound = Make("uniform mat4 a;", "a");
    GlslGpuProgramGLES* other = Make("uniform mat4 b;", "b");
    Bind(bound);
    device->DestroyGpuProgram(other);
    EXPECT_EQ(bound, device->GetState().boundProgram);
    EXPECT_TRUE(device->HasProgramBound(0));
    device->DestroyGpuProgram(bound);
    EXPECT_EQ(nullptr, device->GetState().boundProgram);
    EXPECT_FALSE(device->HasProgramBound(0));
}

TEST_F(GfxDeviceGLESProgramTest, TexturesBindWithTheirBarriersAndTrilinearNeedsMips)
{
    // The stray texture is bound directly through GL, without the device knowing. InvalidateState
    // then makes the device distrust its cached bindings, so that binding name 0 really reaches
    // GL.
    GLuint stray = 0;
    glGenTextures(1, &stray);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, stray);
    device->InvalidateState();
    const GfxTextureParam unknown{ 3, 0, 987654 };
    device->SetTextures(1, 1, &unknown);
    // Starting at -1 shows that the 0 expected below was written by the query.
    GLint name = -1;
    glActiveTexture(GL_TEXTURE3);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    EXPECT_EQ(0, name);
    glDeleteTextures(1, &stray);

    const TextureID texture = device->CreateTextureID();
    TextureRecordGLES* written = GetOrCreateTextureRecordGLES(texture);
    // One epoch past the last fetch barrier is the smallest value that counts as not yet covered.
    written->lastGpuWriteEpoch = device->GetLastBarrierEpoch(kBarrierTextureFetch) + 1;
    const GfxTextureParam fetched{ 0, 0, texture };
    device->SetTextures(1, 1, &fetched);
    EXPECT_EQ(GLTranslationTables::GetMemoryBarrier(kBarrierTextureFetch), device->GetPendingBarriers());
    // Takes the write back, so the sampler part below starts without an outstanding barrier.
    written->lastGpuWriteEpoch = 0;
    GfxSamplerSettings trilinear;
    trilinear.filter = 2;
    trilinear.hasMipMap = true;
    device->ApplySamplerSettings(texture, trilinear);
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    ASSERT_NE(nullptr, record);
    // ApplySamplerSettings binds the texture to unit 0, so the parameter is queried there.
    glActiveTexture(GL_TEXTURE0);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // The new record has no mip chain, so filter 2 falls back to 1 and GL must show plain linear
    // rather than a mipmap filter.
    EXPECT_EQ(GL_LINEAR, minFilter);
    device->DeleteTexture(texture);
}
}

// An indexed draw skips the draw-state preparation when nothing asks for
// it; each thing that does ask, alone, still has its matrices uploaded.
TEST_F(GfxDeviceGLESProgramTest, IndexedDrawsPrepareTheDrawStateExactlyWhenSomethingChanged)
{
    GlslGpuProgramGLES* program = Make("uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixInvV;", "tarvo_ObjectToWorld * tarvo_MatrixInvV");
    Bind(program);
    const float positions[16] = {};
    const uint16_t indices[3] = { 0, 1, 2 };
    GfxBuffer* vertices = device->CreateBuffer(GfxBufferDesc{ sizeof(positions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 16 }, positions, 0);
    GfxBuffer* indexBuffer = device->CreateBuffer(GfxBufferDesc{ sizeof(indices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices, 0);
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 4 };
    VertexDeclaration* declaration = device->GetVertexDeclaration(layout);
    const VertexStreamSource stream{ vertices, 16 };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 3, 0, 0, 3, 1 };
    // Draws once and returns the matrix uploads of that draw alone, as the log is cleared first.
    const auto draw = [&] {
        s_Calls.clear();
        device->DrawIndexedStreams(indexBuffer, &stream, 1, &range, 1, declaration, 1);
        return CountOf("glUniformMatrix4fv");
    };
    GfxBuffer* otherIndices = device->CreateBuffer(GfxBufferDesc{ sizeof(indices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices, 0);
    COUNT_CALLS(device->GetFunctionTable(), glUniformMatrix4fv, 0, true);
    // The first draw binds the index buffer, which the next one sees.
    draw();
    draw();
    EXPECT_EQ(0, draw());

    Matrix4x4f moved;
    moved.SetIdentity();
    moved.Get(1, 3) = 2.0f;
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    // The third change draws with another index buffer, so the draw measured after it finds the
    // state dirty although no matrix has changed.
    const Change changes[] = {
        { "world matrix", [&] { device->SetWorldMatrix(moved); } },
        { "view matrix", [&] { device->SetViewMatrix(moved); } },
        { "index buffer bound anew", [&] { device->DrawIndexedStreams(otherIndices, &stream, 1, &range, 1, declaration, 1); } },
    };
    for (const Change& change : changes)
    {
        change.apply();
        // At least one upload is asked for, not an exact number, since the causes do not all send
        // the same matrices.
        EXPECT_GE(draw(), 1) << change.what;
        // Back to the first index buffer: one more draw sees that bind.
        draw();
        // Back at zero, the state is settled again, so the next change is tested on its own.
        EXPECT_EQ(0, draw()) << change.what;
    }
    device->DeleteBuffer(vertices);
    device->DeleteBuffer(indexBuffer);
    device->DeleteBuffer(otherIndices);
    device->DestroyGpuProgram(program);
}
