/*
 * Runs sound opens one at a time on a worker thread that is started by the first one queued. A
 * sound waits in m_Queue, moves to m_Current while SoundOpen::Load works on it, and then its
 * request is freed. The mutex guards both places, so Cancel can tell a waiting sound, which it
 * unlinks at once, from a running one, which it flags and waits for.
 */
#include "Platform/AudioKit/SoundLoader.h"
#include "Platform/AudioKit/SoundOpen.h"

namespace AudioKit
{
    namespace
    {
        constexpr uint32_t kLeaveWaitMicroseconds = 1000;
    }

    void SoundLoader::Queue(Sound& sound, OpenRequest& request)
    {
        sound.m_Request = &request;
        {
            ScopedMutexLock lock(m_Mutex);
            m_Queue.PushBack(&sound);
        }
        if (!m_Thread.IsRunning())
        {
            m_Thread.SetName("AudioKitLoader");
            m_Thread.Run(Entry, this);
        }
        m_Wake.Signal();
    }

    void SoundLoader::Cancel(Sound& sound)
    {
        {
            ScopedMutexLock lock(m_Mutex);
            if (m_Queue.IsLinked(&sound))
            {
                m_Queue.Remove(&sound);
                SoundOpen::FreeRequest(sound.m_Request);
                sound.m_Request = nullptr;
                return;
            }
            if (m_Current != &sound)
                return;
            sound.m_CancelLoad.store(true, std::memory_order_relaxed);
        }
        for (;;)
        {
            {
                ScopedMutexLock lock(m_Mutex);
                if (m_Current != &sound)
                    return;
            }
            // The wait is bounded and m_Current is checked again each round, so the exit depends
            // on that check and not on catching the signal.
            m_Left.WaitForSignal(kLeaveWaitMicroseconds);
        }
    }

    void SoundLoader::Stop()
    {
        if (!m_Thread.IsRunning())
            return;
        m_Thread.SignalQuit();
        m_Wake.Signal();
        m_Thread.WaitForExit(false);
    }

    // Unlinking and setting m_Current under one lock leaves no moment at which Cancel could find
    // the sound in neither place.
    Sound* SoundLoader::TakeNext()
    {
        ScopedMutexLock lock(m_Mutex);
        m_Current = m_Queue.First();
        if (m_Current != nullptr)
            m_Queue.Remove(m_Current);
        return m_Current;
    }

    void* SoundLoader::Entry(void* data)
    {
        SoundLoader& loader = *static_cast<SoundLoader*>(data);
        while (!loader.m_Thread.IsQuitRequested())
        {
            loader.m_Wake.WaitForSignal();
            // Empties the queue on each wake, since several sounds may be queued before the thread
            // runs. A quit request is seen only after that, so Stop waits for the sounds still
            // queued.
            while (Sound* sound = loader.TakeNext())
            {
                SoundOpen::Load(*sound, *sound->m_Request);
                {
                    // Once m_Current is cleared, a waiting Cancel may return and the sound may go,
                    // so it is not touched after this block.
                    ScopedMutexLock lock(loader.m_Mutex);
                    SoundOpen::FreeRequest(sound->m_Request);
                    sound->m_Request = nullptr;
                    loader.m_Current = nullptr;
                }
                loader.m_Left.Signal();
            }
        }
        return nullptr;
    }
}
