/*
 * Copies shadow frames, which live on the C++ stack, into a script array that can outlive them. A
 * StackTrace holds either such a copy or the array an exception recorded, and its accessors read
 * it through Frame.
 */
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"

#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"

// Walks the list twice, to size the array and then to fill it. With leading 1 and two frames, the
// array has three entries and entry 0 is left for the caller.
Ref<Array<ScriptStackFrameData>> CopyShadowFrames(const ScriptShadowFrame* from, int32_t leading)
{
    int64_t count = leading;
    for (const ScriptShadowFrame* frame = from; frame != nullptr; frame = frame->previous)
        ++count;
    Ref<Array<ScriptStackFrameData>> frames = Array<ScriptStackFrameData>::New(count);
    int64_t index = leading;
    for (const ScriptShadowFrame* frame = from; frame != nullptr; frame = frame->previous)
        (*frames)[index++] = {frame->method, frame->function, frame->file, static_cast<int32_t>(frame->line)};
    return frames;
}

void StackTrace::Ctor(int32_t skipFrames)
{
    const ScriptShadowFrame* top = ScriptShadowStack::GetTop();
    // Skipping more frames than exist stops at null and gives an empty array.
    for (int32_t skipped = 0; skipped < skipFrames && top != nullptr; ++skipped)
        top = top->previous;
    m_Frames = CopyShadowFrames(top, 0);
}

void StackTrace::Ctor(const Ref<Exception>& exception)
{
    m_Frames = exception->GetStackFrames();
}

const ScriptStackFrameData& StackTrace::Frame(int32_t frame) const
{
    // An exception that was never raised has no array to index.
    if (m_Frames.IsNull())
        RaiseIndexOutOfRangeException();
    return (*m_Frames)[frame];
}

Ref<String> StackTrace::GetFunctionName(int32_t frame) const
{
    return String::NewFromUTF8(Frame(frame).function);
}

Ref<String> StackTrace::GetFileName(int32_t frame) const
{
    const char* file = Frame(frame).file;
    return file == nullptr ? Ref<String>() : String::NewFromUTF8(file);
}
