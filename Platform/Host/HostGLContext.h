#pragma once
// OpenGL ES contexts as the application shell uses them: made for API 2 or 3,
// optionally sharing objects with another context, made current on the
// calling thread, and the thread's current one queried. Backed by the
// surfaceless EGL platform (one display per process), so contexts need no
// window: rendering goes to framebuffer objects. While a window back end
// runs, its provider makes the contexts instead: they draw into the window.
#include <cstdint>

// Native contexts of one kind; every call on the calling thread.
struct HostGLContextProvider
{
    // Null when the API cannot be made.
    void* (*create)(int32_t api, void* shareWith);
    void (*destroy)(void* native);
    bool (*makeCurrent)(void* native);
    bool (*clearCurrent)();
};

// Replaces the provider of later contexts; null restores surfaceless EGL.
// Contexts made earlier keep the provider that made them.
void SetHostGLContextProvider(const HostGLContextProvider* provider);

class HostGLContext
{
public:
    // Null when no display or context could be made (no EGL, or a driver
    // without the API).
    static HostGLContext* Create(int32_t api, HostGLContext* shareWith = nullptr);
    static void Destroy(HostGLContext* context);

    // Makes this context current on the calling thread.
    bool MakeCurrent();
    // Leaves the calling thread without a current context.
    static bool ClearCurrent();
    // The calling thread's current context, or null.
    static HostGLContext* GetCurrent();
    // The contexts made and not yet destroyed, on every thread.
    static int32_t CountLive();

    int32_t GetAPI() const { return m_API; }
    // The native context handle (an EGLContext).
    void* GetNativeHandle() const { return m_Native; }

private:
    HostGLContext(void* native, int32_t api, const HostGLContextProvider* provider) : m_Native(native), m_API(api), m_Provider(provider) {}

    void* m_Native;
    int32_t m_API;
    const HostGLContextProvider* m_Provider;
};
