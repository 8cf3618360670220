#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"

TARVO_EXECUTABLE_THREAD_LOCAL ScriptShadowFrame* ScriptShadowStack::t_Top = nullptr;

ScriptFunctionFrame::ScriptFunctionFrame(const std::source_location& site)
    : m_Frame{nullptr, site.function_name(), site.file_name(), static_cast<uint32_t>(site.line()), nullptr}
    , m_Completed(nullptr)
{
    ScriptShadowFrame* const top = ScriptShadowStack::t_Top;
    if (top != nullptr && top->method != nullptr && top->file == nullptr)
    {
        // The invoked method's own body: the invocation frame gains its place.
        // Its script method name waits in m_Frame until the body ends.
        m_Completed = top;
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
