/*
 * Runs one thread that fills the listed streams in turn under a mutex, then sleeps two
 * milliseconds. Add starts it when it is not running, and Stop asks it to quit and waits.
 */
#include "Platform/AudioKit/Stream/StreamThread.h"

namespace AudioKit
{
    namespace
    {
        constexpr double kFillPeriodSeconds = 0.002;
    }

    void StreamThread::Add(Stream& stream)
    {
        ScopedMutexLock lock(m_Mutex);
        m_Streams.PushBack(&stream);
        if (!m_Thread.IsRunning())
        {
            m_Thread.SetName("AudioKitStream");
            m_Thread.Run(Entry, this);
        }
    }

    void StreamThread::Remove(Stream& stream)
    {
        ScopedMutexLock lock(m_Mutex);
        m_Streams.Remove(&stream);
    }

    void StreamThread::Stop()
    {
        if (m_Thread.IsRunning())
            m_Thread.WaitForExit(true);
    }

    void* StreamThread::Entry(void* data)
    {
        StreamThread& self = *static_cast<StreamThread*>(data);
        while (!self.m_Thread.IsQuitRequested())
        {
            {
                ScopedMutexLock lock(self.m_Mutex);
                for (Stream* stream = self.m_Streams.First(); stream != nullptr; stream = self.m_Streams.Next(stream))
                    stream->Fill();
            }
            // Sleeps with the mutex released, so that Add and Remove get their turn between
            // passes.
            Thread::Sleep(kFillPeriodSeconds);
        }
        return nullptr;
    }
}
