/*
 * Tests the SDL output without sound hardware, by choosing SDL's disk and dummy drivers through
 * the environment. The disk driver's file is compared with the manual-step output's mix of the
 * same sine; the dummy driver shows how a machine without devices behaves. The last test pushes a
 * device event from another thread and checks when, and on which thread, the system reports it. In
 * each test the driver is chosen before the system exists, because SDL reads the variable when its
 * audio starts.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <stdlib.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    // SDL's audio driver (and the disk driver's file) for one test, put back
    // afterwards.
    class ScopedSDLAudioDriver
    {
    public:
        explicit ScopedSDLAudioDriver(const char* driver, const char* file = nullptr)
        {
            setenv("SDL_AUDIODRIVER", driver, 1);
            if (file != nullptr)
                setenv("SDL_DISKAUDIOFILE", file, 1);
        }
        ~ScopedSDLAudioDriver()
        {
            unsetenv("SDL_AUDIODRIVER");
            unsetenv("SDL_DISKAUDIOFILE");
        }
    };

    // A 0.5 amplitude 1 kHz sine that starts away from zero, so the silence
    // a paused device writes before it can be told from the mix.
    void AddSine(ScopedSystem& system, TestUnitState& sine)
    {
        sine.value = 0.5f;
        sine.frequency = 1000.0;
        sine.phase = 0.3;
        DSP* unit = system.MakeUnit("sine", GenerateRead, &sine);
        // The fatal assert needs a function that returns void, which is why the unit is not handed
        // back.
        ASSERT_EQ(OK, ScopedSystem::Head(system.Master())->addInput(unit, nullptr));
    }

    TEST(SDLOutputTest, TheDiskDriverWritesTheSameFloatsAsTheManualStepOutput)
    {
        // The process id keeps test runs at the same time out of each other's files.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("audiokit-disk-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "output.raw";
        constexpr int kBlocks = 8;
        constexpr size_t kBlockFloats = 1024 * 2;
        {
            // The scope closes the system, and with it the device, before the file is read below.
            ScopedSDLAudioDriver driver("disk", file.c_str());
            ScopedSystem system(OUTPUTTYPE_SDL, SPEAKERMODE_STEREO, 8);
            ASSERT_EQ(OK, system.InitResult());
            TestUnitState sine;
            AddSine(system, sine);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Waits for 24 reads although 8 blocks are compared: the spare 16 allow for blocks
            // that are rendered but not yet written to the file when the system closes. The
            // deadline turns a stalled thread into a failure instead of a hang.
            while (sine.reads.load() < kBlocks + 16 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_GE(sine.reads.load(), kBlocks + 16) << "the mixer thread stalled";
        }
        std::vector<float> written(std::filesystem::file_size(file) / sizeof(float));
        std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(written.data()), std::streamsize(written.size() * sizeof(float)));
        std::filesystem::remove_all(folder);
        size_t start = 0;
        // Lines the file up with the reference, which starts at the sine's first sample. This
        // relies on that sample not being zero.
        while (start < written.size() && written[start] == 0.0f)
            ++start;
        // After the silence, at least 8 blocks of 2048 floats, 16384 in all, must be left to
        // compare.
        ASSERT_GE(written.size() - start, kBlocks * kBlockFloats);

        ScopedSystem reference;
        TestUnitState sine;
        AddSine(reference, sine);
        const std::vector<float> expected = reference.Mix(kBlocks);
        int mismatches = 0;
        // Counts the differences, so a bad mix reports one number and not thousands of failures.
        // The floats must match exactly.
        for (size_t i = 0; i < expected.size(); ++i)
            mismatches += written[start + i] != expected[i];
        EXPECT_EQ(0, mismatches);
    }

    TEST(SDLOutputTest, UnderTheDummyDriverThereIsNoDeviceAndOpeningOneFails)
    {
        ScopedSDLAudioDriver driver("dummy");
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        ASSERT_EQ(OK, system->setOutput(OUTPUTTYPE_SDL));
        // Starts at -1, so the 0 expected below must have been written by the call.
        int drivers = -1;
        EXPECT_EQ(OK, system->getNumDrivers(&drivers));
        EXPECT_EQ(0, drivers);
        EXPECT_EQ(ERR_INVALID_PARAM, system->getDriverInfo(0, nullptr, 0, nullptr));
        // With no drivers, index 0 has no device name, which SDLOutput::Start answers with this
        // error.
        EXPECT_EQ(ERR_OUTPUT_INIT, system->init(32, 0, nullptr));
        // What the engine does then: the no-sound output, which has a driver.
        ASSERT_EQ(OK, system->setOutput(OUTPUTTYPE_NOSOUND));
        EXPECT_EQ(OK, system->getNumDrivers(&drivers));
        EXPECT_EQ(1, drivers);
        char name[64] = {};
        GUID guid{};
        EXPECT_EQ(OK, system->getDriverInfo(0, name, sizeof(name), &guid));
        EXPECT_STREQ("No sound", name);
        // The failed init above must leave the system able to change its output and init again.
        EXPECT_EQ(OK, system->init(32, 0, nullptr));
        system->release();
    }

    struct CallbackRecord
    {
        int calls = 0;
        std::thread::id thread;
    };
    // Where the callback, a plain function, finds the running test's record. The test sets it
    // before it registers the callback and clears it after the release.
    CallbackRecord* g_Record = nullptr;

    Result RecordSystemCallback(System*, SystemCallbackType type, void*, void*)
    {
        EXPECT_EQ(SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, type);
        ++g_Record->calls;
        // Kept so the test can tell that the callback ran on the thread that called update.
        g_Record->thread = std::this_thread::get_id();
        return OK;
    }

    TEST(SDLOutputTest, ADeviceAddedEventReachesTheSystemCallbackInsideTheNextUpdate)
    {
        ScopedSDLAudioDriver driver("dummy");
        CallbackRecord record;
        g_Record = &record;
        System* system = nullptr;
        ASSERT_EQ(OK, System_Create(&system));
        ASSERT_EQ(OK, system->setOutput(OUTPUTTYPE_SDL));
        ASSERT_EQ(OK, system->setCallback(RecordSystemCallback));
        int drivers = 0;
        system->getNumDrivers(&drivers);
        system->update();
        EXPECT_EQ(0, record.calls) << "nothing changed yet";

        // SDL posts device events from a thread of its own.
        std::thread sdlThread([] {
            // SDL runs event watches on the thread that pushes, so the output's flag is set on
            // this one. Only playback devices count, hence iscapture 0.
            SDL_Event event{};
            event.type = SDL_AUDIODEVICEADDED;
            event.adevice.which = 0;
            event.adevice.iscapture = 0;
            SDL_PushEvent(&event);
        });
        sdlThread.join();
        EXPECT_EQ(0, record.calls) << "not from the thread that posted it";
        system->update();
        EXPECT_EQ(1, record.calls);
        EXPECT_EQ(std::this_thread::get_id(), record.thread);
        // Taking the flag also clears it, so an update without a new event reports nothing.
        system->update();
        EXPECT_EQ(1, record.calls) << "once per change";
        system->release();
        g_Record = nullptr;
    }
}
