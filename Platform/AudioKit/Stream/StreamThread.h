#pragma once
// The stream thread of a system: every couple of milliseconds it tops up
// the ring of every open stream. Streams join when they open and leave when
// their sound is released (which waits for a fill in progress).
#include "Platform/AudioKit/KitList.h"
#include "Platform/AudioKit/Stream/Stream.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace AudioKit
{
    class StreamThread
    {
    public:
        StreamThread() = default;
        ~StreamThread() { Stop(); }
        StreamThread(const StreamThread&) = delete;
        StreamThread& operator=(const StreamThread&) = delete;

        // Any thread that opens streams (the main and the load thread).
        void Add(Stream& stream);
        void Remove(Stream& stream);
        void Stop();

    private:
        static void* Entry(void* thread);

        Thread m_Thread;
        Mutex m_Mutex;
        KitList<Stream, &Stream::m_ThreadLink> m_Streams;
    };
}
