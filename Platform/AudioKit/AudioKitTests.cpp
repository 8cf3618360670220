/*
 * Checks the kit from the outside: result texts and numbers, the process-wide mutex, and the life
 * of a system from its settings through init, close and a second init to release. The system tests
 * use the manual-step output, where a block is mixed only when the test asks for it, so the clock
 * can be checked to the exact frame. The default output is shared by the process, so the test that
 * changes it also puts it back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    using namespace AudioKit;

    TEST(AudioKitResultTest, EveryResultFrom0To95HasItsOwnTextAndTheQuotedOnesStandVerbatim)
    {
        // Collects the texts so that two results with the same one make the set smaller than 96.
        std::set<std::string> texts;
        for (int result = 0; result < kResultTextCount; ++result)
        {
            const char* text = ErrorString(result);
            ASSERT_NE(nullptr, text) << result;
            EXPECT_STRNE("", text) << result;
            EXPECT_STRNE("Unknown error.", text) << result;
            texts.insert(text);
        }
        EXPECT_EQ(size_t(kResultTextCount), texts.size()) << "no two results share a text";

        // Compared to the last space, since callers see these texts as they stand.
        const struct
        {
            int result;
            const char* text;
        } quoted[] = {
            { ERR_FILE_BAD, "Error loading file. " },
            { ERR_FORMAT, "Unsupported file or audio format. " },
            { ERR_INTERNAL, "An error occured that wasn't supposed to.  Contact support. " },
            { ERR_INVALID_FLOAT, "Value passed in was a NaN, Inf or denormalized float." },
            { ERR_INVALID_HANDLE, "An invalid object handle was used." },
            { ERR_UNSUPPORTED, "A command issued was not supported by this object.  Possibly a plugin without certain callbacks specified." },
        };
        for (const auto& entry : quoted)
            EXPECT_STREQ(entry.text, ErrorString(entry.result)) << entry.result;
        // The two numbers right outside 0 to 95, one on each side.
        EXPECT_STREQ("Unknown error.", ErrorString(96));
        EXPECT_STREQ("Unknown error.", ErrorString(-1));
    }

    TEST(AudioKitResultTest, TheNumbersCallersCompareAreFixed)
    {
        // Literal numbers stand beside the names so that a shifted enum value fails here instead
        // of changing what callers compare.
        const int fixed[][2] = { { OK, 0 }, { ERR_CHANNEL_ALLOC, 10 }, { ERR_FILE_BAD, 19 }, { ERR_FILE_EOF, 22 }, { ERR_FILE_NOTFOUND, 23 },
            { ERR_FORMAT, 25 }, { ERR_INTERNAL, 33 }, { ERR_INVALID_FLOAT, 35 }, { ERR_INVALID_HANDLE, 36 }, { ERR_INVALID_PARAM, 37 },
            { ERR_INVALID_POSITION, 38 }, { ERR_MEMORY, 43 }, { ERR_MEMORY_CANTPOINT, 44 }, { ERR_NOTREADY, 54 }, { ERR_OUTPUT_INIT, 60 },
            { ERR_TOOMANYCHANNELS, 77 }, { ERR_UNSUPPORTED, 80 } };
        for (const auto& pair : fixed)
            EXPECT_EQ(pair[1], pair[0]);
    }

    TEST(AudioKitTest, TheKitHasNoDebugOutput)
    {
        unsigned int level = 0;
        EXPECT_EQ(ERR_UNSUPPORTED, Debug_GetLevel(&level));
        EXPECT_EQ(ERR_UNSUPPORTED, Debug_SetLevel(0x9000000));
    }

    TEST(AudioKitTest, TheGlobalMutexIsOneRecursiveMutexForTheProcess)
    {
        // The second call must give the same address, or two callers could hold different locks at
        // the same time.
        Mutex& mutex = GetGlobalMutex();
        EXPECT_EQ(&mutex, &GetGlobalMutex());
        ScopedMutexLock outer(mutex);
        // A second lock on the same thread; a mutex that is not recursive would hang here or fail.
        ScopedMutexLock inner(mutex);
        // Starts as true so that the check below passes only if the other thread really was turned
        // away.
        bool taken = true;
        // The try has to come from another thread, because the owner of a recursive mutex would
        // simply get it again.
        std::thread other([&] {
            taken = mutex.TryLock();
            // If the lock was obtained after all, it is given back before the thread ends.
            if (taken)
                mutex.Unlock();
        });
        // Joining first makes the other thread's write to taken visible here.
        other.join();
        EXPECT_FALSE(taken) << "held by this thread";
    }

    // Settings made before init, what 0 means, what is refused, and what
    // init fixes.
    TEST(AudioKitTest, SettingsTakeTheirDefaultsForZeroAndRefuseWhatTheKitCannotDo)
    {
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        ASSERT_EQ(OK, system->setOutput(OUTPUTTYPE_MANUALSTEP));
        // Zeros ask for defaults, which the reads below show: 1024 frames by 4 blocks, 48000 Hz, 8
        // input channels, and float samples of 32 bits. Speaker mode 0 comes out as stereo, hence
        // 2 channels.
        ASSERT_EQ(OK, system->setDSPBufferSize(0, 0));
        ASSERT_EQ(OK, system->setSoftwareFormat(0, SOUND_FORMAT_NONE, 0, 0, DSP_RESAMPLER_LINEAR));
        ASSERT_EQ(OK, system->setSpeakerMode(SpeakerMode(0)));
        unsigned int length = 0;
        int count = 0;
        system->getDSPBufferSize(&length, &count);
        EXPECT_EQ(1024u, length);
        EXPECT_EQ(4, count);
        int rate = 0;
        SoundFormat format = SOUND_FORMAT_NONE;
        int channels = 0;
        int inputs = 0;
        int bits = 0;
        system->getSoftwareFormat(&rate, &format, &channels, &inputs, nullptr, &bits);
        EXPECT_EQ(48000, rate);
        EXPECT_EQ(SOUND_FORMAT_PCMFLOAT, format);
        EXPECT_EQ(2, channels);
        EXPECT_EQ(8, inputs);
        EXPECT_EQ(32, bits);

        // The calls run while the table is being filled, in the order written and before init.
        // Each therefore fails for its value and not because the system is already running.
        // Several sit right at a limit, such as 7999 and 192001 for the rate, or 9 input channels.
        const struct
        {
            const char* what;
            Result result;
        } refused[] = {
            { "rate below 8000", system->setSoftwareFormat(7999, SOUND_FORMAT_PCMFLOAT, 0, 8, DSP_RESAMPLER_LINEAR) },
            { "rate above 192000", system->setSoftwareFormat(192001, SOUND_FORMAT_PCMFLOAT, 0, 8, DSP_RESAMPLER_LINEAR) },
            { "24-bit output", system->setSoftwareFormat(48000, SOUND_FORMAT_PCM24, 0, 8, DSP_RESAMPLER_LINEAR) },
            { "9 input channels", system->setSoftwareFormat(48000, SOUND_FORMAT_PCMFLOAT, 0, 9, DSP_RESAMPLER_LINEAR) },
            { "blocks of 32 frames", system->setDSPBufferSize(32, 4) },
            { "one block", system->setDSPBufferSize(1024, 1) },
            { "speaker mode 8", system->setSpeakerMode(SpeakerMode(8)) },
            { "output type 1", system->setOutput(OutputType(1)) },
            { "a second driver", system->setDriver(1) },
        };
        for (const auto& c : refused)
            EXPECT_EQ(ERR_INVALID_PARAM, c.result) << c.what;
        // Begins at 1 so that reading 0 afterwards proves the call wrote it.
        unsigned int caps = 1;
        SpeakerMode mode = SpeakerMode(0);
        EXPECT_EQ(OK, system->getDriverCaps(0, &caps, nullptr, &mode));
        EXPECT_EQ(0u, caps);
        EXPECT_EQ(SPEAKERMODE_STEREO, mode);

        ChannelGroup* early = nullptr;
        // Groups need a running system, so the same object refuses this until init has succeeded.
        EXPECT_EQ(ERR_UNINITIALIZED, system->createChannelGroup("early", &early));
        ASSERT_EQ(OK, system->init(512, 0, nullptr));
        EXPECT_EQ(ERR_INITIALIZED, system->init(512, 0, nullptr));
        // The same values are accepted after close further down, so it is the running system that
        // refuses them here.
        EXPECT_EQ(ERR_INITIALIZED, system->setDSPBufferSize(512, 4)) << "fixed by init";
        EXPECT_EQ(ERR_INITIALIZED, system->setOutput(OUTPUTTYPE_NOSOUND));
        EXPECT_EQ(OK, system->setDriver(0)) << "reopens the output";
        // close keeps the settings; init may run again.
        ASSERT_EQ(OK, system->close());
        EXPECT_EQ(OK, system->setDSPBufferSize(512, 4));
        ASSERT_EQ(OK, system->init(512, 0, nullptr));
        // One block of 512 frames in stereo is 1024 floats. The 2 relies on close having kept the
        // speaker mode set at the top.
        std::vector<float> out(512 * 2);
        EXPECT_EQ(OK, system->MixBlocks(1, out.data()));
        unsigned int lo = 0;
        system->getDSPClock(nullptr, &lo);
        // The clock counts frames: one block of 512 since the second init, with nothing mixed
        // before it, gives 512.
        EXPECT_EQ(512u, lo);
        system->release();
    }

    TEST(AudioKitTest, AutoDetectIsTheOutputTheHostChose)
    {
        // Kept so that the process-wide default can be restored for the tests that run later.
        const OutputType before = GetDefaultOutput();
        SetDefaultOutput(OUTPUTTYPE_MANUALSTEP);
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        // No setOutput call comes before this, so the system has to take the default chosen above.
        ASSERT_EQ(OK, system->init(32, 0, nullptr));
        // Succeeds without a buffer to mix into, so a null pointer is accepted here.
        EXPECT_EQ(OK, system->MixBlocks(1, nullptr)) << "only the manual-step output mixes on request";
        char name[64] = {};
        system->getDriverInfo(0, name, sizeof(name), nullptr);
        EXPECT_STREQ("Manual step", name);
        system->release();
        // Restored only after the system that used the changed default has been released.
        SetDefaultOutput(before);
    }
}
