#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"

namespace
{
    // Plain pointers to frames on this thread's own stack: no script object.
    thread_local ScriptShadowFrame* t_Top = nullptr;
}

namespace ScriptShadowStack
{
    const ScriptShadowFrame* GetTop() { return t_Top; }

    void Push(ScriptShadowFrame& frame)
    {
        frame.previous = t_Top;
        t_Top = &frame;
    }

    void Pop(const ScriptShadowFrame& frame)
    {
        t_Top = frame.previous;
    }
}

ScriptInvocationFrame::ScriptInvocationFrame(const ScriptMethodInfo* method, const char* methodName)
    : m_Frame{method, methodName, nullptr, 0, nullptr}
{
    ScriptShadowStack::Push(m_Frame);
}

ScriptFunctionFrame::ScriptFunctionFrame(const std::source_location& site)
    : m_Frame{nullptr, site.function_name(), site.file_name(), static_cast<uint32_t>(site.line()), nullptr}
    , m_Completed(nullptr)
{
    if (t_Top != nullptr && t_Top->method != nullptr && t_Top->file == nullptr)
    {
        // The invoked method's own body: the invocation frame gains its place.
        // Its script method name waits in m_Frame until the body ends.
        m_Completed = t_Top;
        const char* methodName = m_Completed->function;
        m_Completed->function = m_Frame.function;
        m_Completed->file = m_Frame.file;
        m_Completed->line = m_Frame.line;
        m_Frame.function = methodName;
        return;
    }
    ScriptShadowStack::Push(m_Frame);
}

ScriptFunctionFrame::~ScriptFunctionFrame()
{
    if (m_Completed != nullptr)
    {
        m_Completed->function = m_Frame.function;
        m_Completed->file = nullptr;
        m_Completed->line = 0;
    }
    else
        ScriptShadowStack::Pop(m_Frame);
}
