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

bool CoroutineEnumerator::MoveNext()
{
    if (m_Frame == nullptr)
        return false;
    if (m_Running)
        Raise(New<InvalidOperationException>(String::NewFromUTF8("The enumerator is already running.")));
    const Handle handle = Handle::from_address(m_Frame);
    m_Running = true;
    handle.resume();
    m_Running = false;
    if (!handle.done())
        return true;
    std::exception_ptr exception = handle.promise().TakeException();
    Ref<Exception> pending = m_PendingException;
    m_PendingException = nullptr;
    DestroyFrame();
    if (exception)
    {
        ScriptRuntime::SetExceptionInFlight(pending.GetObject());
        std::rethrow_exception(exception);
    }
    return false;
}

void CoroutineEnumerator::Reset()
{
    CollectionErrors::RaiseNotSupported();
}

void CoroutineEnumerator::Dispose()
{
    if (m_Running)
        Raise(New<InvalidOperationException>(String::NewFromUTF8("The enumerator is already running.")));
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
