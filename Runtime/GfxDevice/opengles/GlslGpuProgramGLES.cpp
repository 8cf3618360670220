/*
 * Turns the GLSL text of a shader variant into a linked GL program and keeps what drawing needs to
 * know about it. The factory copies the bytes into a string and constructs the program; Build
 * splits the text into stages, CompileAndLink makes the GL objects, and Build then binds the
 * program, discovers its parameters and writes the results back to the creation record. A failed
 * step returns early and leaves the GL names it made in the members, where the destructor finds
 * them. Device limits come from GetGraphicsCaps, and GL is reached through the current function
 * table.
 */
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include <cstring>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GlslParametersGLES.h"
#include "Runtime/GfxDevice/opengles/GlslSourcePatching.h"

// The order here decides the locations, but an index is not a location: CompileAndLink numbers
// just the names it finds in the vertex text. With position, normal and in_TEXCOORD0 present, the
// locations are 0, 1 and 2 while the channels are 0, 1 and 3. Moving an entry changes the
// locations of programs that use it.
const VertexAttributeName kVertexAttributeNames[kVertexAttributeNameCount] = {
    { "_glesVertex", 0 }, { "in_POSITION0", 0 }, { "_glesInternalTessPos", 0 }, { "in_INTERNALTESSPOS0", 0 },
    { "_glesNormal", 1 }, { "in_NORMAL0", 1 }, { "_glesColor", 2 }, { "in_COLOR0", 2 },
    { "_glesMultiTexCoord0", 3 }, { "in_TEXCOORD0", 3 }, { "_glesMultiTexCoord1", 4 }, { "in_TEXCOORD1", 4 },
    { "_glesMultiTexCoord2", 5 }, { "in_TEXCOORD2", 5 }, { "_glesMultiTexCoord3", 6 }, { "in_TEXCOORD3", 6 },
    { "_glesTANGENT", 7 }, { "in_TANGENT0", 7 },
};

namespace
{
const uint32_t kNoName = 0xFFFFFFFFu;
const char kClipMarker[] = "HLSLcc_ClipDistances_";

// Both 0 and kNoName mean that there is no GL object, so names are tested here before they are
// used or deleted.
bool HasName(uint32_t name)
{
    return name != 0 && name != kNoName;
}

// Text of nothing but blanks becomes empty, which Build takes as an absent stage. Leading line
// breaks must go because GLSL ES 3.x wants #version on the first line.
core::string Trimmed(const core::string& text)
{
    const char kBlanks[] = " \n\t";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == core::string::npos)
        return core::string();
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The digits after a clip-distance marker, saturating rather than
// overflowing; none reads as 0.
uint32_t ReadClipMask(const char* digits)
{
    // The value is at most 0xFFFFFFFF before each step, so ten times that plus a digit still fits
    // in 64 bits and the clamp sees the true result.
    uint64_t value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits)
    {
        value = value * 10 + static_cast<uint64_t>(*digits - '0');
        if (value > 0xFFFFFFFFull)
            value = 0xFFFFFFFFull;
    }
    return static_cast<uint32_t>(value);
}

// Joins the masks of all markers in the vertex text and drops the bits for distances the device
// lacks. With 3 distances, a marker of 12 (binary 1100) is cut by 7 (binary 111) to 4.
uint32_t ClipDistanceMask(const core::string& vertexText)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    if (!gles.hasClipDistances)
        return 0;
    uint32_t mask = 0;
    // The sizeof counts the terminating zero, so one is taken off to land on the first digit.
    for (size_t at = vertexText.find(kClipMarker); at != core::string::npos; at = vertexText.find(kClipMarker, at + 1))
        mask |= ReadClipMask(vertexText.c_str() + at + sizeof(kClipMarker) - 1);
    const int32_t count = gles.maxClipDistances;
    // Shifting a 32-bit value by 32 is undefined, so from 32 distances on the mask is returned
    // whole. A count of zero or less leaves no bits.
    return count >= 32 ? mask : mask & ((1u << (count > 0 ? count : 0)) - 1u);
}

// The engine primitive a geometry stage's GL input type stands for; -1 for
// the types the engine has none for.
int32_t GeometryInputPrimitive(GLint type)
{
    switch (type)
    {
        case GL_POINTS: return 5;
        case GL_LINES: return 3;
        case GL_LINE_STRIP: return 4;
        case GL_TRIANGLES: return 0;
        case GL_TRIANGLE_STRIP: return 1;
        // Adjacency inputs end up here, and CompileAndLink then fails the build.
        default: return -1;
    }
}
}

void UseGlslProgram(GLFunctionTable& gl, const GlslGpuProgramGLES& program)
{
    gl.UseProgram(program.GetProgramName(), program.HasTessellation());
    if (program.HasTessellation() && GetGraphicsCaps().gles.hasTessellationShaders && gl.glPatchParameteri != nullptr)
        gl.SetPatchVertices(program.patchVertexCount);
    // Set for every program, even when the mask is 0, so that the distances of the program used
    // before do not stay in force.
    gl.SetClipDistances(program.clipDistanceMask);
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const core::string& text, GpuProgramCreationRecord* record)
    : uniformCache(), scratch(kMemShader), shaderIds(), hasVertex(false), hasFragment(false), hasGeometry(false), hasHull(false), hasDomain(false),
      programId(0), geometryInputPrimitive(0), patchVertexCount(0), clipDistanceMask(0)
{
    m_Implementation = kGlslProgramImplementation;
    // Empty text leaves before m_NotSupported is set and without touching GL.
    if (text.empty())
        return;
    // Assume failure first: only the last step of Build clears the flag, so no early return has to
    // set it.
    m_NotSupported = true;
    GLFunctionTable* gl = GetCurrentGLFunctionTable();
    const char* displayName = record != nullptr && !record->shaderName.empty() ? record->shaderName.c_str() : "<unknown>";
    if (gl == nullptr || !Build(*gl, text, record, displayName))
        PrintToConsole("Note: Creation of internal variant of shader '%s' failed.\n", displayName);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    GLFunctionTable* gl = GetCurrentGLFunctionTable();
    if (gl == nullptr)
        return;
    // GL keeps an attached shader alive until its program is deleted, so the shaders may go first.
    for (uint32_t& shader : shaderIds)
        if (HasName(shader))
            gl->DeleteShader(shader);
    if (HasName(programId))
        gl->DeleteProgram(programId);
}

// Returns false when no usable program could be linked. True does not mean supported: a program
// with too many textures also returns true, with m_NotSupported still set.
bool GlslGpuProgramGLES::Build(GLFunctionTable& gl, const core::string& text, GpuProgramCreationRecord* record, const char* displayName)
{
    core::string stageParts[kShaderSlotCount];
    core::string remainder;
    core::string rest(text);
    const struct
    {
        const char* keyword;
        int32_t slot;
    } kBlocks[] = { { "VERTEX", kSlotVertex }, { "FRAGMENT", kSlotFragment }, { "GEOMETRY", kSlotGeometry }, { "DOMAIN", kSlotDomain }, { "HULL", kSlotHull } };
    // Each pass takes one stage's blocks out and hands the remainder to the next, so after the
    // last pass rest holds just the text common to all stages.
    for (const auto& block : kBlocks)
    {
        stageParts[block.slot] = ExtractIfdefBlocks(rest, block.keyword, &remainder);
        rest = remainder;
    }
    core::string stages[kShaderSlotCount];
    for (int32_t slot = kSlotVertex; slot < kShaderSlotCount; ++slot)
    {
        const bool always = slot == kSlotVertex || slot == kSlotFragment;
        // Vertex and fragment stages are built from the common text even without a block of their
        // own. The others need more than two characters, since an empty block can leave two line
        // breaks behind and must not count as a stage.
        if (always || stageParts[slot].size() > 2)
            stages[slot] = Trimmed(rest + stageParts[slot]);
    }
    hasGeometry = !stages[kSlotGeometry].empty();
    hasHull = !stages[kSlotHull].empty();
    hasDomain = !stages[kSlotDomain].empty();
    clipDistanceMask = ClipDistanceMask(stages[kSlotVertex]);

    uint32_t channelMask = 0;
    if (!CompileAndLink(gl, stages, channelMask))
        return false;

    GpuProgramParameters discovered;
    GpuProgramParameters& output = record != nullptr ? record->parameters : discovered;
    // UseGlslProgram reads the tessellation flags, the patch size and the clip mask, so it can run
    // only after CompileAndLink has succeeded.
    UseGlslProgram(gl, *this);
    DiscoverGlslParameters(gl, GetProgramName(), output, record != nullptr ? &record->reportedPropertyIds : nullptr);
    if (GfxDevice* device = GetBackendGfxDeviceUnchecked())
        for (const GpuProgramParameters::ConstantBuffer& buffer : output.GetConstantBuffers())
            device->UpdateConstantBuffer(buffer.nameID, static_cast<size_t>(buffer.size), nullptr);
    parameters = output;
    // The cache is built from the member, so the copy above has to come first.
    BuildUniformValueCache(uniformCache, parameters);

    if (record != nullptr)
    {
        // The record is filled before the texture check, so it describes the program even when
        // that check leaves it unsupported.
        record->parametersReplaced = true;
        record->vertexChannels = static_cast<int32_t>(channelMask);
    }
    if (static_cast<int32_t>(parameters.GetTextureParams().size()) > GetGraphicsCaps().maxTextureUnits)
    {
        PrintToConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n", displayName);
        return true;
    }
    m_NotSupported = false;
    return true;
}

bool GlslGpuProgramGLES::CompileAndLink(GLFunctionTable& gl, const core::string stages[kShaderSlotCount], uint32_t& channelMask)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    // Refused before anything is compiled, so no GL object is made for a stage the device cannot
    // run.
    if ((hasGeometry && !gles.hasGeometryShaders) || ((hasHull || hasDomain) && !gles.hasTessellationShaders))
        return false;
    if (!stages[kSlotVertex].empty())
        shaderIds[kSlotVertex] = PatchAndCompileVertexStage(gl, stages[kSlotVertex]);
    if (!stages[kSlotFragment].empty())
        shaderIds[kSlotFragment] = PatchAndCompileFragmentStage(gl, stages[kSlotFragment], false);
    // The kind is the number CompileShader takes and differs from the slot: hull is slot 4 but
    // kind 1.
    const struct
    {
        int32_t slot;
        int32_t kind;
    } kUnpatched[] = { { kSlotGeometry, 3 }, { kSlotHull, 1 }, { kSlotDomain, 2 } };
    for (const auto& stage : kUnpatched)
        if (!stages[stage.slot].empty())
            shaderIds[stage.slot] = gl.CompileShader(stage.kind, stages[stage.slot].c_str());

    bool compiled = true;
    for (int32_t slot = kSlotVertex; slot < kShaderSlotCount; ++slot)
    {
        // A slot without a name counts as absent, not as failed.
        if (!HasName(shaderIds[slot]) || gl.CheckShader(shaderIds[slot]))
            continue;
        // On devices with this flag the fragment stage gets one more try, patched again from the
        // same stage text with the last argument true.
        if (slot == kSlotFragment && gles.brokenCubeLodExt)
        {
            shaderIds[slot] = PatchAndCompileFragmentStage(gl, stages[slot], true);
            if (gl.CheckShader(shaderIds[slot]))
                continue;
        }
        compiled = false;
    }
    if (!compiled)
        return false;

    auto attached = [this](int32_t slot) { return HasName(shaderIds[slot]) ? shaderIds[slot] : 0u; };
    // The arguments follow the pipeline order, not the slot order, and an absent stage is passed
    // as 0.
    programId = gl.CreateProgram(attached(kSlotVertex), attached(kSlotHull), attached(kSlotDomain), attached(kSlotGeometry), attached(kSlotFragment));

    int32_t location = 0;
    for (const VertexAttributeName& attribute : kVertexAttributeNames)
    {
        if (stages[kSlotVertex].find(attribute.name) == core::string::npos)
            continue;
        // Tested only when a name is found, so exactly as many attributes as the limit still pass.
        // With a limit of 2, the third one found would get location 2 and fails.
        if (location >= gles.maxVertexAttributes)
        {
            ErrorString(Format("Shader uses too many vertex attributes for this platform (max is %i)", gles.maxVertexAttributes).c_str());
            return false;
        }
        gl.glBindAttribLocation(programId, static_cast<GLuint>(location++), attribute.name);
        channelMask |= 1u << attribute.channel;
    }

    // Attribute bindings take effect at the next link, so all of them must be made before this
    // call.
    gl.LinkProgram(programId);
    if (!gl.CheckProgram(programId))
        return false;
    hasVertex = true;
    hasFragment = true;
    if (hasHull)
        gl.glGetProgramiv(programId, GL_TESS_CONTROL_OUTPUT_VERTICES, &patchVertexCount);
    if (hasGeometry)
    {
        GLint inputType = 0;
        gl.glGetProgramiv(programId, GL_GEOMETRY_INPUT_TYPE, &inputType);
        geometryInputPrimitive = GeometryInputPrimitive(inputType);
        if (geometryInputPrimitive < 0)
        {
            LogMessage("GLSL shader program has a geometry shader with unsupported primitive input type", 0, "", 0, kLogModeError | kLogModeNoStackTrace, 0, 0, nullptr);
            // Afterwards programId no longer counts as a name, so GetProgramName gives 0 and the
            // destructor does not delete the program again.
            gl.DeleteProgram(programId);
            return false;
        }
    }
    return true;
}

GpuProgram* CreateGlslGpuProgramGLES(int32_t, const void* code, size_t codeSize, GpuProgramCreationRecord* record)
{
    // A null pointer gives empty text whatever codeSize says. The length is passed along, so the
    // code needs no terminating zero.
    const core::string text(static_cast<const char*>(code), code != nullptr ? codeSize : 0, kMemShader);
    return NewWithLabel<GlslGpuProgramGLES>(kMemGfxDevice, text, record);
}
