/*
 * Opens sounds with MODE_NONBLOCKING over a deliberately slow file, so that the test thread can
 * watch, use and release them while the load thread is still decoding. Both threads share the
 * static members of SlowFile: a test sets the bytes before it creates a sound, the callbacks count
 * reads and closes, and the test compares those counts around release. A sound has to be finished
 * or released before the bytes change, since an open reads them in place.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;
    using Clock = std::chrono::steady_clock;

    // A file the sound reads through its own callbacks, a millisecond a read.
    struct SlowFile
    {
        static inline std::vector<unsigned char> bytes;
        static inline std::atomic<int> reads{ 0 };
        static inline std::atomic<int> closes{ 0 };
        // One position serves every open file, which works because the load thread opens one sound
        // at a time and Open rewinds it.
        static inline unsigned int position = 0;

        static Result Open(const char*, unsigned int* size, void** handle, void**)
        {
            *size = unsigned(bytes.size());
            *handle = &bytes;
            position = 0;
            return OK;
        }
        static Result Close(void*, void*)
        {
            closes.fetch_add(1);
            return OK;
        }
        static Result Read(void*, void* buffer, unsigned int size, unsigned int* read, void*)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            reads.fetch_add(1);
            // At the end of the file this gives 0 bytes with OK, not an end-of-file error.
            const unsigned int count = std::min<unsigned int>(size, unsigned(bytes.size()) - position);
            std::memcpy(buffer, bytes.data() + position, count);
            position += count;
            *read = count;
            return OK;
        }
        static Result Seek(void*, unsigned int to, void*)
        {
            position = to;
            return OK;
        }
        static CreateSoundExInfo Info()
        {
            CreateSoundExInfo info = MemoryInfo(0);
            info.useropen = Open;
            info.userclose = Close;
            info.userread = Read;
            info.userseek = Seek;
            // DecodeSample looks at the cancel flag between chunks, so small chunks let a release
            // take effect soon: 48000 frames make 188 chunks.
            info.decodebuffersize = 256;
            return info;
        }
    };

    // Gives the last state it saw, so an open that outlasts the ten seconds comes back as
    // OPENSTATE_LOADING and fails the caller's comparison.
    OpenState WaitWhileLoading(Sound* sound)
    {
        OpenState state = OPENSTATE_LOADING;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline && sound->getOpenState(&state, nullptr, nullptr, nullptr) == OK && state == OPENSTATE_LOADING)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return state;
    }

    TEST(SoundLoaderTest, ANonBlockingOpenGoesFromLoadingToReadyOrToErrorForATruncatedFile)
    {
        WavLayout truncated;
        truncated.truncateBy = 100;
        const struct
        {
            const char* name;
            WavLayout layout;
            OpenState outcome;
        } cases[] = {
            { "a good file", WavLayout{}, OPENSTATE_READY },
            { "a truncated file", truncated, OPENSTATE_ERROR },
        };
        ScopedSystem system;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            SlowFile::bytes = MakeWav(c.layout, PCM16Bytes(std::vector<int16_t>(12000, 5)));
            CreateSoundExInfo info = SlowFile::Info();
            Sound* sound = nullptr;
            ASSERT_EQ(OK, system->createSound("slow.wav", MODE_NONBLOCKING, &info, &sound));
            ASSERT_NE(nullptr, sound);
            // Starts as the wrong answer, so the check below passes only if getOpenState writes
            // the state.
            OpenState state = OPENSTATE_READY;
            EXPECT_EQ(OK, sound->getOpenState(&state, nullptr, nullptr, nullptr));
            EXPECT_EQ(OPENSTATE_LOADING, state);
            unsigned int length = 0;
            // These calls have to come while the open still runs; 12000 frames in chunks of 256
            // take 47 reads of at least a millisecond each.
            EXPECT_EQ(ERR_NOTREADY, sound->getLength(&length, TIMEUNIT_PCM));
            Channel* channel = nullptr;
            EXPECT_EQ(ERR_NOTREADY, system->playSound(CHANNEL_FREE, sound, true, &channel));
            EXPECT_EQ(c.outcome, WaitWhileLoading(sound));
            if (c.outcome == OPENSTATE_READY)
            {
                EXPECT_EQ(OK, sound->getLength(&length, TIMEUNIT_PCM));
                EXPECT_EQ(12000u, length);
                EXPECT_EQ(OK, system->playSound(CHANNEL_FREE, sound, true, &channel));
            }
            EXPECT_EQ(OK, sound->release());
        }
    }

    TEST(SoundLoaderTest, ReleasingASoundWhileItOpensCancelsTheOpenAndReturnsOnceTheLoadThreadHasLeftIt)
    {
        ScopedSystem system;
        SlowFile::bytes = MakeWav({}, PCM16Bytes(std::vector<int16_t>(48000, 5)));
        // The counts are static and would otherwise include what an earlier test read and closed.
        SlowFile::reads = 0;
        SlowFile::closes = 0;
        CreateSoundExInfo info = SlowFile::Info();
        // One waits in the queue behind the one that opens.
        Sound* opening = nullptr;
        Sound* waiting = nullptr;
        ASSERT_EQ(OK, system->createSound("slow.wav", MODE_NONBLOCKING, &info, &opening));
        ASSERT_EQ(OK, system->createSound("slow.wav", MODE_NONBLOCKING, &info, &waiting));
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        // Five reads show that the first open is under way, with most of its file still to come.
        while (SlowFile::reads.load() < 5 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(SlowFile::reads.load(), 5);
        // The waiting sound goes first: with the opening one gone, the thread could take the
        // waiting one and open its file, which would upset the count of closes.
        EXPECT_EQ(OK, waiting->release());
        EXPECT_EQ(OK, opening->release());
        const int readsAtRelease = SlowFile::reads.load();
        EXPECT_EQ(1, SlowFile::closes.load()) << "the opening sound's file closed before release returned; the waiting one never opened";
        EXPECT_LT(readsAtRelease, 180) << "the open stopped long before its 188 reads";
        // Leaves time for several more reads, had the thread still been at work.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(readsAtRelease, SlowFile::reads.load());
    }
}
