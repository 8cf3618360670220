#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"

namespace
{
    // The block operator new made, until get_return_object (called next, on
    // the same thread, with no safepoint between) hands it to its enumerator.
    thread_local ScriptObject* t_NewFrameBlock = nullptr;
}

void* ScriptCoroutinePromise::operator new(size_t size)
{
    Ref<OpaqueBlock> block = OpaqueBlock::New(size);
    t_NewFrameBlock = block.GetObject();
    return block->GetData();
}

void ScriptCoroutinePromise::operator delete(void* frame, size_t size)
{
    memset(frame, 0, size);
}

Ref<IEnumerator> ScriptCoroutinePromise::get_return_object()
{
    Ref<CoroutineEnumerator> enumerator = New<CoroutineEnumerator>();
    enumerator->m_FrameBlock = Ref<OpaqueBlock>::FromObject(t_NewFrameBlock);
    t_NewFrameBlock = nullptr;
    enumerator->m_Frame = CoroutineEnumerator::Handle::from_promise(*this).address();
    m_Enumerator = enumerator;
    return enumerator;
}

void ScriptCoroutinePromise::unhandled_exception()
{
    m_Exception = std::current_exception();
    try
    {
        throw;
    }
    catch (Exception* exception)
    {
        m_Enumerator->m_PendingException = RefTo(exception);
    }
    catch (...)
    {
    }
    ScriptRuntime::SetExceptionInFlight(nullptr);
}

bool CoroutineSteps::MoveNext()
{
    // Every step of every coroutine runs this. The running flag sits in the
    // promise beside the resume pointer, so that only the frame is needed
    // once the body suspends; raising and ending the body are calls of their
    // own, leaving the step without a stack frame for them.
    using Handle = CoroutineEnumerator::Handle;
    void* const frame = static_cast<CoroutineEnumerator*>(this)->m_Frame;
    if (frame == nullptr)
        return false;
    const Handle handle = Handle::from_address(frame);
    ScriptCoroutinePromise& promise = handle.promise();
    if (promise.IsRunning())
        CoroutineEnumerator::RaiseAlreadyRunning();
    promise.SetRunning(true);
    handle.resume();
    promise.SetRunning(false);
    if (!handle.done())
        return true;
    CoroutineEnumerator::EndBody(promise);
    return false;
}

void CoroutineEnumerator::EndBody(ScriptCoroutinePromise& promise)
{
    std::exception_ptr exception = promise.TakeException();
    CoroutineEnumerator& enumerator = promise.GetEnumerator();
    Ref<Exception> pending = enumerator.m_PendingException;
    enumerator.m_PendingException = nullptr;
    enumerator.DestroyFrame();
    if (exception)
    {
        ScriptRuntime::SetExceptionInFlight(pending.GetObject());
        std::rethrow_exception(exception);
    }
}

void CoroutineEnumerator::RaiseAlreadyRunning()
{
    Raise(New<InvalidOperationException>(String::NewFromUTF8("The enumerator is already running.")));
}

void CoroutineEnumerator::Reset()
{
    CollectionErrors::RaiseNotSupported();
}

void CoroutineEnumerator::Dispose()
{
    if (m_Frame != nullptr && Handle::from_address(m_Frame).promise().IsRunning())
        RaiseAlreadyRunning();
    DestroyFrame();
}

void CoroutineEnumerator::DestroyFrame()
{
    m_Current = nullptr;
    if (m_Frame == nullptr)
        return;
    Handle::from_address(m_Frame).destroy();
    m_Frame = nullptr;
    m_FrameBlock = nullptr;
}
