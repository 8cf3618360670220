#pragma once
// "System.Diagnostics.StackTrace": the frames of the calling thread's shadow
// stack, or those an exception recorded when raised, innermost first.
#include "Platform/ScriptRuntime/ScriptExceptions.h"

struct ScriptShadowFrame;

// The frames from "from" outward, after "leading" empty entries.
Ref<Array<ScriptStackFrameData>> CopyShadowFrames(const ScriptShadowFrame* from, int32_t leading);

class StackTrace : public ScriptObject
{
    TARVO_CLASS_NAMED(StackTrace, ScriptObject, "StackTrace", "System.Diagnostics", kCorlibImageName)
public:
    // The current frames without the innermost skipFrames (negative: none).
    void Ctor(int32_t skipFrames);
    // An exception's recorded frames; none when it was never raised.
    void Ctor(const Ref<Exception>& exception);

    int32_t GetFrameCount() const { return m_Frames.IsNull() ? 0 : m_Frames->GetLength(); }
    // Frame accessors raise IndexOutOfRangeException outside [0, count).
    // The invoked method, or null for a frame without an invocation.
    const ScriptMethodInfo* GetMethod(int32_t frame) const { return Frame(frame).method; }
    // The C++ function, or the method's name when its body was not marked.
    Ref<String> GetFunctionName(int32_t frame) const;
    // Null when unknown.
    Ref<String> GetFileName(int32_t frame) const;
    // 0 when unknown.
    int32_t GetFileLineNumber(int32_t frame) const { return Frame(frame).line; }

private:
    const ScriptStackFrameData& Frame(int32_t frame) const;

    Ref<Array<ScriptStackFrameData>> m_Frames;
};
