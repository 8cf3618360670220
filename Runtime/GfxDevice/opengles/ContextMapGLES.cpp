/*
 * Finds or builds the record of a GL context and remembers which one is current. Activate tells
 * the function table about the native context before any lookup, because building a record issues
 * GL calls, and those act on the context current on the thread. The vertex array and defaults
 * getters then work on the record Activate last chose.
 */
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"

namespace
{
const GLContextObject kNoVertexArray{ 0, 0xFFFFFFFFFFFFFFFFull };

// A generated name becomes a vertex array object only once bound; the
// state cache's reset binds it again through the cache.
GLContextObject MakeVertexArray(GLFunctionTable& gl)
{
    if (!GetGraphicsCaps().gles.hasLevel31Features)
        return kNoVertexArray;
    const GLContextObject vertexArray = gl.CreateVertexArray();
    gl.glBindVertexArray(static_cast<GLuint>(vertexArray.name));
    return vertexArray;
}
}

ContextRecordGLES::ContextRecordGLES(uint64_t context, GLFunctionTable& gl, const GLContextObject& defaultFramebuffer)
    : handle(context), table(&gl), framebuffers(gl, defaultFramebuffer), vertexArray(MakeVertexArray(gl))
{
}

// The map owns its records; pointers returned by Activate die with it.
ContextMapGLES::~ContextMapGLES()
{
    for (auto& entry : m_Records)
        DeleteWithLabel(entry.second, kMemGfxDevice);
}

ContextRecordGLES* ContextMapGLES::Activate(uint64_t handle, GLFunctionTable& table)
{
    if (handle == kMainContextHandle)
    {
        table.SetCurrentContext(GetCurrentContextHandle());
        // The table gets the native handle while the map keeps key 1. Once any record exists,
        // handle 1 means m_Main, the first record made, even if that one was activated through its
        // native handle.
        if (!m_Records.empty())
        {
            m_Current = m_Main;
            return m_Current.record;
        }
    }
    else
        table.SetCurrentContext(handle);
    // The null test keeps the initial, empty m_Current from counting as a match.
    if (handle == m_Current.handle && m_Current.record != nullptr)
        return m_Current.record;
    Records::iterator found = m_Records.find(handle);
    if (found != m_Records.end())
    {
        m_Current = Entry{ handle, found->second };
        return found->second;
    }
    const bool first = m_Records.empty();
    // The framebuffer bound at this moment becomes the record's default, so the caller's binding
    // matters on first activation.
    GLint bound = 0;
    table.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    ContextRecordGLES* record = NewWithLabel<ContextRecordGLES>(kMemGfxDevice, handle, table, GLContextObject{ static_cast<uint32_t>(bound), table.GetCurrentContext() });
    m_Records.emplace(handle, record);
    m_Current = Entry{ handle, record };
    if (first)
        m_Main = m_Current;
    return record;
}

GLContextObject ContextMapGLES::GetCurrentVertexArray()
{
    ContextRecordGLES* record = m_Current.record;
    if (record == nullptr)
        return kNoVertexArray;
    if (GetGraphicsCaps().gles.hasLevel31Features && !record->table->IsVertexArray(record->vertexArray))
        record->vertexArray = MakeVertexArray(*record->table);
    return record->vertexArray;
}

GLContextDefaults ContextMapGLES::GetCurrentDefaults()
{
    const GLContextObject vertexArray = GetCurrentVertexArray();
    // Needs an earlier Activate, since the default framebuffer is read from the current record.
    return GLContextDefaults{ m_Current.record->framebuffers.GetDefaultFramebuffer(), vertexArray };
}
