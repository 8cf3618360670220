#pragma once
// The per-thread shadow stack of script frames that stack traces read. Each
// invocation pushes a frame naming its method; a script function marks its
// own body with TARVO_SCRIPT_FRAME(), which gives that frame (or a new one)
// its function name, file and line. Frames live on the C++ stack.
#include <cstdint>
#include <source_location>
#include "Platform/ScriptRuntime/ExecutableThreadLocal.h"

struct ScriptMethodInfo;

struct ScriptShadowFrame
{
    // Null for a frame a script function pushed without an invocation.
    const ScriptMethodInfo* method;
    // The C++ function once marked; before that the invoked method's name.
    const char* function;
    // Null until the frame's body marks it.
    const char* file;
    uint32_t line;
    ScriptShadowFrame* previous;
};

// Inline: every invocation pushes and pops a frame.
namespace ScriptShadowStack
{
    // Plain pointers to frames on this thread's own stack: no script object.
    // __thread: a plain word needs no initialisation wrapper.
    extern TARVO_EXECUTABLE_THREAD_LOCAL ScriptShadowFrame* t_Top;

    // The innermost frame of the calling thread, or null.
    inline const ScriptShadowFrame* GetTop() { return t_Top; }
    inline void Push(ScriptShadowFrame& frame)
    {
        frame.previous = t_Top;
        t_Top = &frame;
    }
    // Pops frame and every frame above it (left there by an exception).
    inline void Pop(const ScriptShadowFrame& frame) { t_Top = frame.previous; }
}

// Pushes the frame of an invoked method for the scope's lifetime.
class ScriptInvocationFrame
{
public:
    ScriptInvocationFrame(const ScriptMethodInfo* method, const char* methodName)
        : m_Frame{ method, methodName, nullptr, 0, nullptr }
    {
        ScriptShadowStack::Push(m_Frame);
    }
    ~ScriptInvocationFrame() { ScriptShadowStack::Pop(m_Frame); }
    ScriptInvocationFrame(const ScriptInvocationFrame&) = delete;
    ScriptInvocationFrame& operator=(const ScriptInvocationFrame&) = delete;

private:
    ScriptShadowFrame m_Frame;
};

// The body of a script function: completes the invocation frame just pushed
// for it, or pushes a frame of its own when it was called directly.
class ScriptFunctionFrame
{
public:
    explicit ScriptFunctionFrame(const std::source_location& site);
    ~ScriptFunctionFrame();
    ScriptFunctionFrame(const ScriptFunctionFrame&) = delete;
    ScriptFunctionFrame& operator=(const ScriptFunctionFrame&) = delete;

private:
    ScriptShadowFrame m_Frame;
    ScriptShadowFrame* m_Completed;
};

#define TARVO_SCRIPT_FRAME() const ScriptFunctionFrame scriptFunctionFrame_(std::source_location::current())
