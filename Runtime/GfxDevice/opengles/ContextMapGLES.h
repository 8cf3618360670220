#pragma once
// The GL contexts an OpenGL ES device serves, one record per native
// context, keyed by the native handle. Handle 1 stands for the main context:
// the first context activated through it is kept under key 1.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

struct ContextRecordGLES
{
    ContextRecordGLES(uint64_t context, GLFunctionTable& gl, const GLContextObject& defaultFramebuffer);

    uint64_t handle;
    GLFunctionTable* table;
    FramebufferManagerGLES framebuffers;
    // {0, -1} below context level 3, which draws without vertex array objects.
    GLContextObject vertexArray;
};

enum : uint64_t { kMainContextHandle = 1 };

class ContextMapGLES
{
public:
    ContextMapGLES() = default;
    ~ContextMapGLES();
    ContextMapGLES(const ContextMapGLES&) = delete;
    ContextMapGLES& operator=(const ContextMapGLES&) = delete;

    // Makes the handle's record current, creating it (with a framebuffer
    // manager over the framebuffer bound now, and a vertex array object where
    // the level has them) when the map does not hold it yet.
    ContextRecordGLES* Activate(uint64_t handle, GLFunctionTable& table);

    ContextRecordGLES* GetCurrent() const { return m_Current.record; }
    ContextRecordGLES* GetMain() const { return m_Main.record; }
    uint64_t GetCurrentHandle() const { return m_Current.handle; }
    size_t GetCount() const { return m_Records.size(); }
    // The current context's vertex array object, made again when GL no
    // longer knows it.
    GLContextObject GetCurrentVertexArray();
    // The defaults the state cache resets the current context to.
    GLContextDefaults GetCurrentDefaults();

    template<class F>
    void ForEach(F function)
    {
        for (auto& entry : m_Records)
            function(*entry.second);
    }

private:
    struct Entry
    {
        uint64_t handle;
        ContextRecordGLES* record;
    };
    typedef std::map<uint64_t, ContextRecordGLES*, std::less<uint64_t>, stl_allocator<std::pair<const uint64_t, ContextRecordGLES*>, kMemGfxDevice>> Records;

    Records m_Records;
    Entry m_Current{ kNoGLContext, nullptr };
    Entry m_Main{ kNoGLContext, nullptr };
};
