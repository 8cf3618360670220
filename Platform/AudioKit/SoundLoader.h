#pragma once
// The load thread of a system: non-blocking sounds (MODE_NONBLOCKING) open
// here in the order they were made, and their open state tells the outcome.
// Releasing a sound that waits takes it out of the queue; releasing one that
// is opening cancels the open and returns once the thread has left it.
#include "Platform/AudioKit/KitList.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

namespace AudioKit
{
    struct OpenRequest;

    class SoundLoader
    {
    public:
        SoundLoader() = default;
        ~SoundLoader() { Stop(); }
        SoundLoader(const SoundLoader&) = delete;
        SoundLoader& operator=(const SoundLoader&) = delete;

        // Main thread: the thread starts with the first sound.
        void Queue(Sound& sound, OpenRequest& request);
        void Cancel(Sound& sound);
        void Stop();

    private:
        static void* Entry(void* loader);
        Sound* TakeNext();

        Thread m_Thread;
        Mutex m_Mutex;
        Semaphore m_Wake;
        Semaphore m_Left;
        KitList<Sound, &Sound::m_LoadLink> m_Queue;
        Sound* m_Current = nullptr;
    };
}
