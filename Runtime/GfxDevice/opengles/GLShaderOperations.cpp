// Compiling, linking and checking GLSL shaders and programs, with the
// driver's logs reported in one form.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

namespace
{
// What the delete and failed check methods leave in the caller's variable. It differs from 0,
// which CreateProgram takes as "no such stage".
const uint32_t kNoName = 0xFFFFFFFFu;

bool IsNone(uint32_t name)
{
    return name == 0 || name == kNoName;
}

// True when the object's status is set; otherwise false with its info log
// (empty when GL gives none).
template<class GetInteger, class GetLog>
bool StatusOrInfoLog(GLenum statusName, GetInteger getInteger, GetLog getLog, dynamic_array<char>& log)
{
    // Starts at 0 so that a query which writes nothing counts as a failure.
    GLint status = 0;
    getInteger(statusName, &status);
    if (status == 1)
        return true;
    GLint length = 0;
    getInteger(GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return false;
    // One char more than GL reports, so the terminator fits whatever the driver writes. With
    // length 10 the buffer holds 11 chars: written 9 ends the text at index 9, while a wrong 12 is
    // cut to index 10 and a negative count to index 0.
    log.resize_initialized(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    getLog(length, &written, log.data());
    log[static_cast<size_t>(written < 0 ? 0 : (written < length ? written : length))] = '\0';
    return false;
}
}

// Doesn't wait for or look at the result; CheckShader does that. No length is passed, so the
// source must be null-terminated.
uint32_t GLFunctionTable::CompileShader(int32_t stage, const char* source)
{
    const GLuint shader = glCreateShader(GLTranslationTables::GetShaderStage(stage));
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// On failure the shader is deleted and the caller's variable becomes kNoName, so a later
// DeleteShader on it does nothing. A driver log goes to the console as plain text; only the case
// without a log is raised as an error.
bool GLFunctionTable::CheckShader(uint32_t& shader)
{
    dynamic_array<char> log(kMemTempAlloc);
    const GLuint name = shader;
    if (StatusOrInfoLog(GL_COMPILE_STATUS, [this, name](GLenum parameter, GLint* value) { glGetShaderiv(name, parameter, value); },
            [this, name](GLint size, GLsizei* written, char* text) { glGetShaderInfoLog(name, size, written, text); }, log))
        return true;
    if (!log.empty())
        PrintToConsole("%s\n", log.data());
    else
        ErrorString("GLSL compilation failed, no infolog provided");
    DeleteShader(shader);
    return false;
}

void GLFunctionTable::DeleteShader(uint32_t& shader)
{
    if (!IsNone(shader))
        glDeleteShader(shader);
    shader = kNoName;
}

uint32_t GLFunctionTable::CreateProgram(uint32_t vertex, uint32_t hull, uint32_t domain, uint32_t geometry, uint32_t fragment)
{
    const GLuint program = glCreateProgram();
    // The hint only counts for a later link, so it's set here, before LinkProgram can run.
    if (GetGraphicsCaps().gles.hasProgramBinaries && glProgramParameteri != nullptr)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, 1);
    // Only 0 means an absent stage. The kNoName left by a failed CheckShader is not filtered out,
    // so callers must not pass it on.
    for (uint32_t shader : { vertex, hull, domain, geometry, fragment })
        if (shader != 0)
            glAttachShader(program, shader);
    return program;
}

void GLFunctionTable::LinkProgram(uint32_t program)
{
    glLinkProgram(program);
}

bool GLFunctionTable::CheckProgram(uint32_t& program)
{
    dynamic_array<char> log(kMemTempAlloc);
    const GLuint name = program;
    if (StatusOrInfoLog(GL_LINK_STATUS, [this, name](GLenum parameter, GLint* value) { glGetProgramiv(name, parameter, value); },
            [this, name](GLint size, GLsizei* written, char* text) { glGetProgramInfoLog(name, size, written, text); }, log))
        return true;
    if (!log.empty())
        ErrorString(FormatString("-------- GLSL link error: %s\n\n", log.data()).c_str());
    else
        ErrorString("-------- GLSL link failed, no info log provided.");
    DeleteProgram(program);
    return false;
}

void GLFunctionTable::DeleteProgram(uint32_t& program)
{
    if (IsNone(program))
        return;
    // GL keeps a deleted program alive while it is current. Unbinding it first frees it at once,
    // and the zeroed cache entry keeps UseProgram from skipping the bind when GL hands out the
    // same name again.
    if (m_Program == program)
    {
        m_Program = 0;
        glUseProgram(0);
    }
    glDeleteProgram(program);
    program = kNoName;
}
