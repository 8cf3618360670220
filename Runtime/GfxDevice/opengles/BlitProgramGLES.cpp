/*
 * Draws a texture over the current viewport with small GLSL programs assembled from text
 * templates. Create picks a variant by alpha index and colour conversion, builds it on first use
 * and makes it current; Draw then binds that program, the shared triangle and fixed render states.
 * DrawFull and DrawRect only compute the texture coordinate transform, and DrawRect also swaps the
 * viewport for the length of the draw. Destroy returns the object to its initial state, after
 * which Create must run again before a draw has an effect.
 */
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// One full-screen triangle: position xy, texture coordinate zw.
const float kVertices[12] = { -1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f };
// The triangle's corners reach past the viewport: positions -1 to 1 map to texture coordinates 0
// to 1, and the viewport corner (1, 1) lies exactly on the long edge. One triangle therefore
// covers everything without a diagonal seam.
const uint16_t kIndices[3] = { 0, 1, 2 };
// Marks a variant whose build failed, so that later Create calls return false at once instead of
// compiling and logging again. Zero means not built yet.
const uint32_t kFailedProgram = 0xFFFFFFFFu;

// DECLARE_FRAG_COLOR is left undefined here because gl_FragColor is built in; the fragment text
// tests for it before declaring an output.
const char kEs2Defines[] = "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n#define FRAG_COLOR gl_FragColor\n"
                           "#define SAMPLE_TEXTURE_2D texture2D\n";
const char kDefines[] = "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n#define DECLARE_FRAG_COLOR out vec4 fragColor\n"
                        "#define FRAG_COLOR fragColor\n#define SAMPLE_TEXTURE_2D texture\n";
const char kVertexText[] = "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nVARYING_OUT vec2 texCoord;\n"
                           "void main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                           "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";
// The four slots take, in order, the version line, the defines, the optional conversion function
// and the output expression. The function has to come before main, which calls it.
const char kFragmentText[] = "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n    DECLARE_FRAG_COLOR;\n#endif\n"
                             "uniform sampler2D tex;\n%svoid main()\n{\n    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n";
// step yields 0 below 0.00313 and 1 from there on, so mix picks the linear piece or the power
// piece per channel. For example 0.002 becomes 0.0258 and 0.5 becomes about 0.735.
const char kLinearToSRGB[] = "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), step(vec3(0.003130), c));\n}\n";
// Indexed by alpha index, then by conversion. Alpha is passed through or set to 1, but not
// converted.
const char* const kOutputs[2][2] = { { "vec4(c.rgb, 1.0)", "vec4(LinearToSRGB(c.rgb), 1.0)" }, { "c", "vec4(LinearToSRGB(c.rgb), c.a)" } };

const char* VersionLine(int32_t level)
{
    // GLSL wants the version directive ahead of other code, so the templates start with this
    // string. Level 1 gets an empty one, which leaves a blank first line and the language's
    // default version.
    if (level >= 2 && level <= 4)
        return "#version 300 es";
    return level >= 5 ? "#version 150" : "";
}

// Restores the device's viewport and scissor when the draw scope ends.
class ViewportScissorScope
{
public:
    explicit ViewportScissorScope(GfxDeviceGLES& device)
        : m_Device(device), m_ScissorEnabled(device.IsScissorEnabled()), m_Scissor(device.GetScissorRect()), m_Viewport(device.GetViewport())
    {
    }
    ~ViewportScissorScope()
    {
        m_Device.SetViewport(m_Viewport);
        // DrawRect switches the scissor off, so a scissor that was off beforehand needs no
        // restoring.
        if (m_ScissorEnabled)
            m_Device.SetScissorRect(m_Scissor);
    }
    ViewportScissorScope(const ViewportScissorScope&) = delete;
    ViewportScissorScope& operator=(const ViewportScissorScope&) = delete;

private:
    GfxDeviceGLES& m_Device;
    bool m_ScissorEnabled;
    RectInt m_Scissor;
    RectInt m_Viewport;
};
}

void BlitProgramGLES::BuildSources(int32_t level, int32_t index, bool convert, core::string& vertex, core::string& fragment)
{
    const char* defines = level == 1 ? kEs2Defines : kDefines;
    vertex = FormatString(kVertexText, VersionLine(level), defines);
    fragment = FormatString(kFragmentText, VersionLine(level), defines, convert ? kLinearToSRGB : "", kOutputs[index != 0 ? 1 : 0][convert ? 1 : 0]);
}

bool BlitProgramGLES::Create(GfxDeviceGLES& device, int32_t index, bool convert)
{
    if (index != 0 && index != 1)
        return false;
    Variant& variant = m_Variants[index][convert ? 1 : 0];
    if (variant.program == kFailedProgram)
        return false;
    GLFunctionTable& gl = device.GetFunctionTable();
    if (variant.program == 0)
    {
        core::string vertexText, fragmentText;
        BuildSources(device.GetContextLevel(), index, convert, vertexText, fragmentText);
        uint32_t vertex = gl.CompileShader(0, vertexText.c_str());
        uint32_t fragment = gl.CompileShader(4, fragmentText.c_str());
        // Both shaders are checked before either result is tested, so that a failure in the vertex
        // shader does not hide the fragment shader's log.
        const bool vertexCompiled = gl.CheckShader(vertex);
        const bool fragmentCompiled = gl.CheckShader(fragment);
        if (!vertexCompiled || !fragmentCompiled)
        {
            gl.DeleteShader(vertex);
            gl.DeleteShader(fragment);
            variant.program = kFailedProgram;
            return false;
        }
        uint32_t program = gl.CreateProgram(vertex, 0, 0, 0, fragment);
        // An attribute location takes effect at the next link, so it is bound before LinkProgram.
        // Slot 0 is the one Draw feeds with vertices.
        gl.glBindAttribLocation(program, 0, "vertex");
        gl.LinkProgram(program);
        gl.DeleteShader(vertex);
        gl.DeleteShader(fragment);
        if (!gl.CheckProgram(program))
        {
            variant.program = kFailedProgram;
            return false;
        }
        variant.program = program;
        variant.textureLocation = gl.glGetUniformLocation(program, "tex");
        variant.uvOffsetAndScaleLocation = gl.glGetUniformLocation(program, "uvOffsetAndScale");
    }
    CreateShared(device);
    // Reached only on success: a failed Create leaves the earlier variant, if there was one, as
    // the one Draw uses.
    m_Current = &variant;
    return true;
}

void BlitProgramGLES::CreateShared(GfxDeviceGLES& device)
{
    // The vertex buffer's name doubles as the flag for the whole shared set, so the buffers and
    // states are made once for the four variants.
    if (m_VertexBuffer != 0)
        return;
    GLFunctionTable& gl = device.GetFunctionTable();
    m_VertexBuffer = gl.CreateBuffer(kGLBufferArray, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
    m_IndexBuffer = gl.CreateBuffer(kGLBufferElementArray, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
    GlesDeviceState& state = device.GetState();
    m_DepthState = state.CreateDepthState(GfxDepthState{ 0, 0 });
    m_StencilState = state.CreateStencilState(GfxStencilState{ 0, 255, 255, 0, 8, 0, 0, 0, 8, 0, 0, 0 });
    GfxBlendState blend = {};
    for (GfxRenderTargetBlendState& target : blend.targets)
        target = GfxRenderTargetBlendState{ 15, 1, 0, 1, 0, 0, 0, 0 };
    m_BlendState = state.CreateBlendState(blend);
    m_RasterState = state.CreateRasterState(GfxRasterState{ 0, 0, 0.0f });
}

void BlitProgramGLES::Draw(GfxDeviceGLES& device, TextureID texture, const float uvOffsetAndScale[4])
{
    if (m_Current == nullptr)
        return;
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record == nullptr || record->name == 0)
        return;
    GLFunctionTable& gl = device.GetFunctionTable();
    GlesDeviceState& state = device.GetState();
    // The program is made current first because the glUniform calls below write to the program in
    // use.
    state.SetProgram(m_Current->program, false, 0, 0);
    gl.SetVertexAttribute(0, m_VertexBuffer, 0, 4, 0, 0, 0);
    gl.BindElementArray(m_IndexBuffer);
    state.SetTexture(record->name, record->target, 0, kNoSamplerObject);
    // The sampler uniform names texture unit 0, the unit the texture was just bound to; the two
    // numbers must stay equal.
    gl.glUniform1i(m_Current->textureLocation, 0);
    gl.glUniform4fv(m_Current->uvOffsetAndScaleLocation, 1, uvOffsetAndScale);
    // These four states stay set on the device after the draw. Callers that need others must set
    // them again.
    device.SetBlendState(reinterpret_cast<const DeviceBlendState*>(m_BlendState));
    device.SetDepthState(reinterpret_cast<const DeviceDepthState*>(m_DepthState));
    device.SetStencilState(reinterpret_cast<const DeviceStencilState*>(m_StencilState), 0);
    device.SetRasterState(reinterpret_cast<const DeviceRasterState*>(m_RasterState));
    gl.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    gl.BindElementArray(0);
}

void BlitProgramGLES::DrawFull(GfxDeviceGLES& device, TextureID texture)
{
    const float whole[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    Draw(device, texture, whole);
}

void BlitProgramGLES::DrawRect(GfxDeviceGLES& device, int32_t width, int32_t height, TextureID texture, const RectInt& source, const RectInt& destination)
{
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Texel positions become fractions of the texture. A source of x 32, y 16, width 64, height 32
    // in a 128 × 64 texture gives offset 0.25, 0.25 and scale 0.5, 0.5. The size check above keeps
    // the divisions away from zero.
    const float uvOffsetAndScale[4] = { static_cast<float>(source.x) / w, static_cast<float>(source.y) / h, static_cast<float>(source.width) / w,
        static_cast<float>(source.height) / h };
    // Must be constructed before the viewport changes, since it records the values to put back.
    ViewportScissorScope restore(device);
    device.SetViewport(destination);
    device.DisableScissor();
    Draw(device, texture, uvOffsetAndScale);
}

void BlitProgramGLES::Destroy(GfxDeviceGLES& device)
{
    GLFunctionTable& gl = device.GetFunctionTable();
    for (auto& row : m_Variants)
        for (Variant& variant : row)
            gl.DeleteProgram(variant.program);
    if (m_VertexBuffer != 0)
        gl.DeleteBuffer(m_VertexBuffer);
    if (m_IndexBuffer != 0)
        gl.DeleteBuffer(m_IndexBuffer);
    *this = BlitProgramGLES();
}
