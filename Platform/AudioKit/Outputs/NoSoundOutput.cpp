/*
 * Renders blocks into nothing at the pace a device would ask for them. Start works out the length
 * of a block and runs the thread, whose loop renders, moves its deadline on by one block and
 * sleeps until then; Stop ends it.
 */
#include "Platform/AudioKit/Outputs/NoSoundOutput.h"
#include <cerrno>
#include <time.h>
#include "Platform/AudioKit/Mixer/Mixer.h"

namespace AudioKit
{
    Result NoSoundOutput::Start(Mixer& mixer, int driver, const OutputFormat& format)
    {
        if (driver != 0)
            return ERR_INVALID_PARAM;
        m_Mixer = &mixer;
        // 1024 frames at 48000 Hz give 21333333 ns; the fraction is dropped.
        m_BlockNanoseconds = uint64_t(format.blockLength) * 1000000000ull / uint64_t(format.sampleRate);
        m_Thread.SetName("AudioKitMixer");
        m_Thread.Run(MixerThreadEntry, this);
        return OK;
    }

    void NoSoundOutput::Stop()
    {
        if (m_Thread.IsRunning())
            m_Thread.WaitForExit(true);
    }

    void* NoSoundOutput::MixerThreadEntry(void* data)
    {
        NoSoundOutput& output = *static_cast<NoSoundOutput*>(data);
        // Absolute deadlines, so the blocks keep the rate however long each
        // one takes to render.
        timespec deadline;
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        while (!output.m_Thread.IsQuitRequested())
        {
            output.m_Mixer->RenderBlock(nullptr);
            // Carries whole seconds, as tv_nsec must stay below one second: 990000000 + 21333333
            // becomes one second more and 11333333 ns.
            const uint64_t nanoseconds = uint64_t(deadline.tv_nsec) + output.m_BlockNanoseconds;
            deadline.tv_sec += time_t(nanoseconds / 1000000000ull);
            deadline.tv_nsec = long(nanoseconds % 1000000000ull);
            // A signal can end the sleep early; the deadline is absolute, so sleeping again adds
            // no delay.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
            {
            }
        }
        return nullptr;
    }
}
