/*
 * Each call registers its change in the state word first, then decides from the value its swap
 * replaced whether to block or whom to wake. Released readers are already counted as active, and
 * released writers were counted on arrival, so neither touches the word again after waking.
 */
#include "Runtime/Core/Threads/ReadWriteLock.h"

void ReadWriteLock::ReadLock()
{
    int64_t state = m_State.load();
    int64_t next;
    do
        next = state + One(Count(state, kWriterShift) != 0 ? kWaitingReaderShift : kActiveReaderShift);
    while (!m_State.compare_exchange_weak(state, next));
    // The leaving writer made this reader active before signalling.
    if (Count(state, kWriterShift) != 0)
        m_ReaderSemaphore.WaitForSignal();
}

void ReadWriteLock::ReadUnlock()
{
    int64_t state = m_State.load();
    while (!m_State.compare_exchange_weak(state, state - One(kActiveReaderShift)))
    {
    }
    // state is the value before the swap, so an active count of 1 means the last reader is
    // leaving.
    if (Count(state, kActiveReaderShift) == 1 && Count(state, kWriterShift) != 0)
        m_WriterSemaphore.Signal();
}

void ReadWriteLock::WriteLock()
{
    int64_t state = m_State.load();
    while (!m_State.compare_exchange_weak(state, state + One(kWriterShift)))
    {
    }
    if (Count(state, kActiveReaderShift) != 0 || Count(state, kWriterShift) != 0)
        m_WriterSemaphore.WaitForSignal();
}

void ReadWriteLock::WriteUnlock()
{
    int64_t state = m_State.load();
    int waitingReaders;
    int64_t next;
    do
    {
        waitingReaders = Count(state, kWaitingReaderShift);
        // With 3 waiting readers and 2 writers, one swap leaves 3 active, 0 waiting and 1 writer;
        // the last of those readers wakes that writer.
        next = state - One(kWriterShift) - waitingReaders * One(kWaitingReaderShift) + waitingReaders * One(kActiveReaderShift);
    } while (!m_State.compare_exchange_weak(state, next));
    if (waitingReaders != 0)
    {
        for (int i = 0; i < waitingReaders; ++i)
            m_ReaderSemaphore.Signal();
    }
    else if (Count(state, kWriterShift) > 1)
        m_WriterSemaphore.Signal();
}
