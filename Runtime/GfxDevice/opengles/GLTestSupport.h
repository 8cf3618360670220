#pragma once
// Test support for the OpenGL ES back end: a headless context on Mesa's
// software rasteriser with a framebuffer of its own standing for the back
// buffer, and a scripted GL that shows what other drivers answer.
#include <gtest/gtest.h>
#include <GLES3/gl32.h>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>
#include "Platform/Host/HostGLContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Tests/Support/ConsoleCapture.h"

// A current ES 3 context with a 64 × 64 RGBA8 and depth-stencil framebuffer
// bound as its default (a surfaceless context has none: framebuffer 0 is
// incomplete).
class HeadlessGLContext
{
public:
    HeadlessGLContext()
    {
        m_Context = HostGLContext::Create(3);
        if (m_Context == nullptr || !m_Context->MakeCurrent())
            return;
        glGenRenderbuffers(2, m_Renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 64);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 64, 64);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
        m_Complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    ~HeadlessGLContext()
    {
        if (m_Context == nullptr)
            return;
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers);
        HostGLContext::Destroy(m_Context);
    }

    bool IsReady() const { return m_Context != nullptr && m_Complete; }
    bool MakeCurrent() { return m_Context != nullptr && m_Context->MakeCurrent(); }
    HostGLContext* GetHostContext() const { return m_Context; }
    GLuint GetFramebuffer() const { return m_Framebuffer; }
    GLContextDefaults GetDefaults() const
    {
        const uint64_t context = GetCurrentContextHandle();
        return GLContextDefaults{ { m_Framebuffer, context }, { 0, context } };
    }

private:
    HostGLContext* m_Context = nullptr;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffers[2] = { 0, 0 };
    bool m_Complete = false;
};

// A function table initialised at level 4 on a headless context; the caps
// go back to their defaults after each case.
class HeadlessGLTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.IsReady());
        ConsoleCapture console;
        int32_t level = 4;
        table.Init(level);
    }

    void TearDown() override { GetGraphicsCaps() = GraphicsCaps(); }

    HeadlessGLContext context;
    GLFunctionTable table;
};

// What a scripted driver answers: its strings, extensions and integers, and
// the errors it has pending. Entry points it exports are looked up by name.
struct ScriptedGL
{
    std::string vendor = "Scripted Vendor";
    std::string renderer = "Scripted Renderer";
    std::string version = "OpenGL ES 3.2 Scripted 1.0";
    std::vector<std::string> extensions;
    // Level 1's single extension string; null when the driver gives none.
    const char* extensionString = "";
    std::map<GLenum, GLint> integers;
    std::vector<GLenum> errors;
    // Further exported names and their addresses.
    std::map<std::string, void*> exports;
    std::string joined;

    static ScriptedGL& Current()
    {
        static ScriptedGL s_Driver;
        return s_Driver;
    }

    static const GLubyte* GL_APIENTRY GetString(GLenum name)
    {
        ScriptedGL& gl = Current();
        switch (name)
        {
            case GL_VENDOR: return reinterpret_cast<const GLubyte*>(gl.vendor.c_str());
            case GL_RENDERER: return reinterpret_cast<const GLubyte*>(gl.renderer.c_str());
            case GL_VERSION: return reinterpret_cast<const GLubyte*>(gl.version.c_str());
            case GL_EXTENSIONS: return reinterpret_cast<const GLubyte*>(gl.extensionString);
            default: return nullptr;
        }
    }

    static const GLubyte* GL_APIENTRY GetStringi(GLenum, GLuint index)
    {
        ScriptedGL& gl = Current();
        return index < gl.extensions.size() ? reinterpret_cast<const GLubyte*>(gl.extensions[index].c_str()) : nullptr;
    }

    static void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
    {
        ScriptedGL& gl = Current();
        if (name == GL_NUM_EXTENSIONS)
        {
            *value = static_cast<GLint>(gl.extensions.size());
            return;
        }
        auto it = gl.integers.find(name);
        *value = it != gl.integers.end() ? it->second : 0;
    }

    static GLenum GL_APIENTRY GetError()
    {
        ScriptedGL& gl = Current();
        if (gl.errors.empty())
            return GL_NO_ERROR;
        const GLenum error = gl.errors.front();
        gl.errors.erase(gl.errors.begin());
        return error;
    }

    static void* Lookup(const char* name)
    {
        if (strcmp(name, "glGetString") == 0)
            return reinterpret_cast<void*>(&GetString);
        if (strcmp(name, "glGetStringi") == 0)
            return reinterpret_cast<void*>(&GetStringi);
        if (strcmp(name, "glGetIntegerv") == 0)
            return reinterpret_cast<void*>(&GetIntegerv);
        if (strcmp(name, "glGetError") == 0)
            return reinterpret_cast<void*>(&GetError);
        auto it = Current().exports.find(name);
        return it != Current().exports.end() ? it->second : nullptr;
    }

    // A driver reporting the given version with the given extensions.
    static ScriptedGL& Reset(const std::string& version, int major, int minor, std::vector<std::string> extensions = {})
    {
        ScriptedGL& gl = Current();
        gl = ScriptedGL();
        gl.version = version;
        gl.integers[GL_MAJOR_VERSION] = major;
        gl.integers[GL_MINOR_VERSION] = minor;
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
        gl.integers[GL_MAX_SAMPLES] = 4;
        gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 16;
        gl.extensions = std::move(extensions);
        return gl;
    }
};

// Slots pointed at counting functions that forward to the real entry point,
// or do nothing when there is none: COUNT_CALLS(table, glName, id, forward)
// with a distinct id (< 16) per slot; s_Calls lists the calls in order.
namespace GLCallCounting
{
inline std::vector<std::string> s_Calls;
inline void* s_Real[16];
inline const char* s_Names[16];

template<class F>
struct Counting;

template<class R, class... A>
struct Counting<R (*)(A...)>
{
    template<int Id>
    static R Call(A... args)
    {
        s_Calls.push_back(s_Names[Id]);
        if (s_Real[Id] == nullptr)
        {
            if constexpr (!std::is_void_v<R>)
                return R();
            else
                return;
        }
        return reinterpret_cast<R (*)(A...)>(s_Real[Id])(args...);
    }
};

#define COUNT_CALLS(table, name, id, forward)                              \
    s_Real[id] = (forward) ? reinterpret_cast<void*>(table.name) : nullptr; \
    s_Names[id] = #name;                                                   \
    table.name = &Counting<decltype(table.name)>::template Call<id>;

inline int CountOf(const char* name)
{
    int count = 0;
    for (const std::string& call : s_Calls)
        count += call == name ? 1 : 0;
    return count;
}
}
using namespace GLCallCounting;

// A function table over the scripted driver, initialised at a level.
inline int32_t InitScriptedTable(GLFunctionTable& table, int32_t level)
{
    table.SetProcLookup(ScriptedGL::Lookup, ScriptedGL::Lookup);
    GetGraphicsCaps() = GraphicsCaps();
    table.Init(level);
    return level;
}
