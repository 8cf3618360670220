#include "Runtime/GfxDevice/opengles/GlslSourcePatching.h"
#include <cctype>
#include <cstring>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
const char kAdrenoDefine[] = "#define TARVO_ADRENO_ES3 1\n";
const char kExternalImage[] = "GL_OES_EGL_image_external";

bool Contains(const core::string& text, const char* pattern)
{
    return text.find(pattern) != core::string::npos;
}

core::string InsertAfterHeader(const core::string& text, const char* insertion)
{
    const size_t header = GlslHeaderLength(text);
    core::string result = text.substr(0, header);
    result += insertion;
    result.append(text.c_str() + header, text.size() - header);
    return result;
}

// Blanks the "#extension" line naming the external-image extension, keeping
// its line feed so line numbers stay.
void DropExternalImageDirective(core::string& text)
{
    const size_t use = text.find(kExternalImage);
    if (use == core::string::npos)
        return;
    size_t directive = core::string::npos;
    for (size_t at = text.find("#extension"); at != core::string::npos && at <= use; at = text.find("#extension", at + 1))
        directive = at;
    if (directive == core::string::npos)
        return;
    size_t lineEnd = text.find('\n', directive);
    if (lineEnd == core::string::npos)
        lineEnd = text.size();
    text.erase(directive, lineEnd - directive);
}

// Overwrites the three characters after every "textureCube" + suffix start.
void OverwriteCubeSuffix(core::string& text, const char* suffix, const char* replacement)
{
    const char kCube[] = "textureCube";
    const size_t cubeLength = sizeof(kCube) - 1;
    const size_t suffixLength = strlen(suffix);
    char* chars = text.begin();
    for (size_t at = text.find(kCube); at != core::string::npos; at = text.find(kCube, at + 1))
    {
        const size_t tail = at + cubeLength;
        if (tail + suffixLength <= text.size() && memcmp(chars + tail, suffix, suffixLength) == 0)
            memcpy(chars + tail + suffixLength - 3, replacement, 3);
    }
}

void ApplyCubeLodRewrite(core::string& text)
{
    if (!Contains(text, "textureCubeLodEXT") && !Contains(text, "textureCubeGradEXT"))
        return;
    PrintToConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
    PrintToConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
    PrintToConsole("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a workaround.\n");
    OverwriteCubeSuffix(text, "LodEXT", "   ");
    OverwriteCubeSuffix(text, "GradEXT", "ARB");
}
}

size_t GlslHeaderLength(const core::string& text)
{
    const char* chars = text.c_str();
    const size_t size = text.size();
    size_t at = 0;
    while (at < size)
    {
        if (isspace(static_cast<unsigned char>(chars[at])))
        {
            ++at;
            continue;
        }
        if (at + 4 > size || (strncmp(chars + at, "#ext", 4) != 0 && strncmp(chars + at, "#ver", 4) != 0))
            break;
        while (at < size && chars[at] != '\n' && chars[at] != '\r')
            ++at;
    }
    return at;
}

core::string InsertAdrenoDefine(const core::string& text)
{
    return InsertAfterHeader(text, kAdrenoDefine);
}

bool PatchVertexStageText(core::string& text)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    if (!gles.hasVertexTextures && (Contains(text, "texture2D") || Contains(text, "tex2D")))
    {
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    if (gles.isAdreno)
        text = InsertAdrenoDefine(text);
    if (!gles.hasVertexTextures && gles.isNvidia)
        DropExternalImageDirective(text);
    return true;
}

void PatchFragmentStageText(core::string& text, bool retry)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    if (gles.level >= 1 && gles.level <= 4 && !Contains(text, "precision highp float") && !Contains(text, "precision mediump float"))
        text = InsertAfterHeader(text, gles.hasFragmentHighp ? "precision highp float;\n" : "precision mediump float;\n");
    if (gles.isAdreno)
        text = InsertAdrenoDefine(text);
    if (retry)
        ApplyCubeLodRewrite(text);
}

uint32_t PatchAndCompileVertexStage(GLFunctionTable& gl, const core::string& text)
{
    core::string patched(text);
    if (!PatchVertexStageText(patched))
        return 0;
    return gl.CompileShader(0, patched.c_str());
}

uint32_t PatchAndCompileFragmentStage(GLFunctionTable& gl, const core::string& text, bool retry)
{
    core::string patched(text);
    PatchFragmentStageText(patched, retry);
    return gl.CompileShader(4, patched.c_str());
}
