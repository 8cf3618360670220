/*
 * Builds GLSL programs on a live GLES device and checks the stage splitting, attribute locations,
 * recorded shape and failure paths of GlslGpuProgramGLES. Make runs the factory with a fresh
 * creation record, which the tests can read afterwards, and each program is handed to
 * GpuProgram::Destroy at the end. Limits are tested by changing the graphics caps after SetUp has
 * created the device and before Make reads them. Failures are checked through IsSupported and the
 * captured messages, since a failed build still returns a program.
 */
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include <string>
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The shader uses all three attributes in its outputs. GL may drop an unused one, and
// glGetAttribLocation would then return -1.
const char kVertexFragment[] =
    "#ifdef VERTEX\n#version 320 es\nin vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nin vec2 in_TEXCOORD0;\nout vec2 uv;\n"
    "void main() { uv = in_TEXCOORD0 + in_NORMAL0.xy; gl_Position = in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 320 es\nin vec2 uv;\nout vec4 color;\nvoid main() { color = vec4(uv, 0.0, 1.0); }\n#endif\n";

class GlslProgramTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override { ASSERT_NE(nullptr, CreateDevice(5)); }

    GlslGpuProgramGLES* Make(const std::string& text)
    {
        // Starts from a new record each time, so nothing carries over from a program built earlier
        // in the same test. It has no shader name, which is why the messages say <unknown>.
        record = GpuProgramCreationRecord();
        return static_cast<GlslGpuProgramGLES*>(CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record));
    }

    // Returns the text GL was given, that is, after splitting, trimming and patching. The buffer
    // holds up to 4095 characters, far more than the sources used here.
    std::string ShaderSource(const GlslGpuProgramGLES& program, int32_t slot)
    {
        char text[4096] = {};
        GLsizei length = 0;
        glGetShaderSource(program.shaderIds[slot], sizeof(text), &length, text);
        return std::string(text, static_cast<size_t>(length));
    }

    GpuProgramCreationRecord record;
};

TEST_F(GlslProgramTest, AVertexFragmentVariantLinksWithItsAttributesAtFixedLocations)
{
    GlslGpuProgramGLES* program = Make(kVertexFragment);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(kGlslProgramImplementation, program->m_Implementation);
    EXPECT_TRUE(program->hasVertex && program->hasFragment);
    EXPECT_FALSE(program->hasGeometry || program->hasHull || program->hasDomain);
    const GLuint name = program->GetProgramName();
    EXPECT_EQ(0, glGetAttribLocation(name, "in_POSITION0"));
    EXPECT_EQ(1, glGetAttribLocation(name, "in_NORMAL0"));
    EXPECT_EQ(2, glGetAttribLocation(name, "in_TEXCOORD0"));
    // Channels 0, 1 and 3 give 1 + 2 + 8 = 11. The texture coordinate feeds channel 3 although its
    // location is 2, so the mask cannot be derived from the locations.
    EXPECT_EQ(0b1011u, static_cast<uint32_t>(record.vertexChannels));

    // The names are copied out because the program object is gone after Destroy, while GL can
    // still be asked about them.
    const GLuint vertex = program->shaderIds[kSlotVertex];
    const GLuint fragment = program->shaderIds[kSlotFragment];
    EXPECT_TRUE(glIsShader(vertex) && glIsShader(fragment) && glIsProgram(name));
    GpuProgram::Destroy(program);
    EXPECT_FALSE(glIsShader(vertex) || glIsShader(fragment) || glIsProgram(name));
}

TEST_F(GlslProgramTest, AThirdAttributeBeyondTheLimitFailsTheBuild)
{
    // Position and normal take locations 0 and 1, so the texture coordinate is the first attribute
    // over the limit.
    GetGraphicsCaps().gles.maxVertexAttributes = 2;
    LogCapture log;
    ConsoleCapture console;
    GlslGpuProgramGLES* program = Make(kVertexFragment);
    EXPECT_FALSE(program->IsSupported());
    log.ExpectMessage("Shader uses too many vertex attributes for this platform (max is 2)", kLogTypeError);
    EXPECT_NE(std::string::npos, console.Text().find("Note: Creation of internal variant of shader '<unknown>' failed.\n"));
    GpuProgram::Destroy(program);
}

TEST_F(GlslProgramTest, StagesAreSplitFromTheirBlocksAroundTheCommonText)
{
    const std::string common = "#version 320 es\nuniform highp vec4 c;";
    const std::string fragment = "#ifdef FRAGMENT\nout highp vec4 o;\nvoid main() { o = c; }\n#endif\n";
    struct Case
    {
        const char* what;
        std::string text;
        std::string vertex;
    } cases[] = {
        { "no vertex block: the common text alone", common + "\n" + fragment, common },
        { "a longer word opens no vertex block", common + "\n#ifdef VERTEXX\nint a;\n#endif\n" + fragment, common + "\n#ifdef VERTEXX\nint a;\n#endif" },
        { "a hull part of two characters is no hull", common + "\n#ifdef HULL\n\n#endif\n" + fragment, common },
    };
    for (const Case& c : cases)
    {
        // None of these vertex texts has a main function, so errors are expected. The vertex
        // shader name outlives the failed build, and its source can still be read.
        LogCapture log(LogCapture::kAllowErrors);
        ConsoleCapture console;
        GlslGpuProgramGLES* program = Make(c.text);
        EXPECT_EQ(c.vertex, ShaderSource(*program, kSlotVertex)) << c.what;
        EXPECT_FALSE(program->hasHull) << c.what;
        EXPECT_EQ(0u, program->shaderIds[kSlotHull]) << c.what;
        GpuProgram::Destroy(program);
    }
}

// These two stages pass nothing but the position, so tessellation or geometry stages can be placed
// between them without matching any variables.
const char kPassVertex[] = "#ifdef VERTEX\n#version 320 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n";
const char kPassFragment[] = "#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";

TEST_F(GlslProgramTest, TessellationAndGeometryStagesRecordTheirShape)
{
    if (!GetGraphicsCaps().gles.hasTessellationShaders || !GetGraphicsCaps().gles.hasGeometryShaders)
        GTEST_SKIP() << "the driver lacks tessellation or geometry shaders";
    const std::string tessellation = std::string(kPassVertex) + kPassFragment +
        "#ifdef HULL\n#version 320 es\nlayout(vertices = 3) out;\nvoid main() { gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;"
        " gl_TessLevelOuter[0] = 1.0; gl_TessLevelOuter[1] = 1.0; gl_TessLevelOuter[2] = 1.0; gl_TessLevelInner[0] = 1.0; }\n#endif\n"
        "#ifdef DOMAIN\n#version 320 es\nlayout(triangles) in;\nvoid main() { gl_Position = gl_in[0].gl_Position * gl_TessCoord.x +"
        " gl_in[1].gl_Position * gl_TessCoord.y + gl_in[2].gl_Position * gl_TessCoord.z; }\n#endif\n";
    GlslGpuProgramGLES* program = Make(tessellation);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_TRUE(program->hasHull && program->hasDomain && program->HasTessellation());
    // The count comes from the hull stage's "vertices = 3", as GL reports it for the linked
    // program.
    EXPECT_EQ(3, program->patchVertexCount);
    GpuProgram::Destroy(program);

    // Only the input layout varies between the programs, and gl_in[0] exists for each of them.
    auto geometry = [](const char* input) {
        return std::string(kPassVertex) + kPassFragment + "#ifdef GEOMETRY\n#version 320 es\nlayout(" + input +
            ") in;\nlayout(points, max_vertices = 1) out;\nvoid main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n#endif\n";
    };
    program = Make(geometry("lines"));
    EXPECT_TRUE(program->IsSupported());
    // GL_LINES maps to engine primitive 3.
    EXPECT_EQ(3, program->geometryInputPrimitive);
    GpuProgram::Destroy(program);

    LogCapture log;
    ConsoleCapture console;
    // Adjacency input is valid GLSL, so this program links and is turned down only afterwards,
    // because the engine has no matching primitive.
    program = Make(geometry("lines_adjacency"));
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(0u, program->GetProgramName());
    log.ExpectMessage("GLSL shader program has a geometry shader with unsupported primitive input type", kLogTypeError);
    GpuProgram::Destroy(program);
}

TEST_F(GlslProgramTest, MoreSamplersThanTextureUnitsMarkTheProgramNotSupported)
{
    // Both samplers feed the output, so the linker cannot drop one and the program really has two
    // textures against a limit of 1.
    const std::string text = std::string(kPassVertex) +
        "#ifdef FRAGMENT\n#version 320 es\nuniform highp sampler2D a;\nuniform highp sampler2D b;\nout highp vec4 o;\n"
        "void main() { o = texture(a, vec2(0.0)) + texture(b, vec2(0.0)); }\n#endif\n";
    GetGraphicsCaps().maxTextureUnits = 1;
    ConsoleCapture console;
    GlslGpuProgramGLES* program = Make(text);
    EXPECT_FALSE(program->IsSupported());
    // The program was linked and is kept; it is only marked as not supported.
    EXPECT_NE(0u, program->GetProgramName());
    // Comparing the whole text also shows that the "Note: Creation of internal variant" line is
    // not printed, because Build returned true.
    EXPECT_EQ("Warning: Shader '<unknown>' exceeds the number of texture image units, marking as unsupported.\n", console.Text());
    GpuProgram::Destroy(program);
}

TEST_F(GlslProgramTest, ClipDistanceMarkersReadTheirDigitsAndKeepTheDevicesDistances)
{
    GetGraphicsCaps().gles.hasClipDistances = true;
    // Three distances leave the lowest three bits, so each expected mask is the value read, cut by
    // 7.
    GetGraphicsCaps().gles.maxClipDistances = 3;
    const struct
    {
        const char* markers;
        uint32_t mask;
    } cases[] = {
        { "HLSLcc_ClipDistances_5", 5 },
        { "HLSLcc_ClipDistances_1 HLSLcc_ClipDistances_2", 3 },
        { "HLSLcc_ClipDistances_12", 4 },
        { "HLSLcc_ClipDistances_x", 0 },
        { "HLSLcc_ClipDistances_99999999999999999999", 7 },
    };
    for (const auto& c : cases)
    {
        // The markers stand in a GLSL comment: the search works on the raw text and finds them,
        // while the compiler ignores them. They follow #version, which has to stay on the first
        // line.
        const std::string text = std::string("#ifdef VERTEX\n#version 320 es\n// ") + c.markers +
            "\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
            "#ifdef FRAGMENT\n#version 320 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
        GlslGpuProgramGLES* program = Make(text);
        EXPECT_EQ(c.mask, program->clipDistanceMask) << c.markers;
        GpuProgram::Destroy(program);
    }
}
}
