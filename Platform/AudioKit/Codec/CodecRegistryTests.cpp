/*
 * Checks how sounds are opened, through createSound on a live system. A probe codec that counts
 * its opens and answers what it is told shows whether the registry reached it. The other tests
 * make a sample from a user callback and open a file by path, then read back lengths, loop points
 * and sync points. The probe and the callback report through static members, because the kit calls
 * them as plain functions.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    // A codec that records that it was asked and answers what the test set.
    struct ProbeCodec
    {
        static inline int opens = 0;
        static inline Result answer = ERR_FORMAT;
        static Result Open(CodecState*, Mode, CreateSoundExInfo*)
        {
            ++opens;
            return answer;
        }
        static Result Read(CodecState*, void*, unsigned int, unsigned int* read)
        {
            *read = 0;
            return OK;
        }
    };

    // With no close callback, the probe also takes the registry through its null check after a
    // refused open. Its type is SOUND_TYPE_XM so that a suggestion can pick it out.
    const CodecDescription kProbe = { "Probe", 1, 0, TIMEUNIT_PCM, SOUND_TYPE_XM, ProbeCodec::Open, nullptr, ProbeCodec::Read, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

    TEST(CodecRegistryTest, TheSuggestedTypeIsTriedFirstAndARefusalFallsThroughToTheNextCodec)
    {
        ScopedSystem system;
        // Priority 1000 puts the probe behind the built-in codecs at 200 to 500, so without a
        // matching suggestion it is asked last.
        ASSERT_EQ(OK, system->registerCodec(&kProbe, nullptr, 1000));
        const std::vector<unsigned char> wav = MakeWav({}, PCM16Bytes({ 100, -100 }));
        const struct
        {
            const char* name;
            SoundType suggested;
            Result probeAnswer;
            std::vector<unsigned char> bytes;
            Result expected;
            // 1 when the probe was suggested or when the codecs before it all refused; 0 when the
            // WAV codec took the data before the probe's turn.
            int probeOpens;
        } cases[] = {
            { "the suggested codec refuses: the WAV codec takes it", SOUND_TYPE_XM, ERR_FORMAT, wav, OK, 1 },
            { "a suggestion no codec has: tried in order, the WAV codec first", SOUND_TYPE_IT, ERR_FORMAT, wav, OK, 0 },
            { "every codec refuses", SOUND_TYPE_UNKNOWN, ERR_FORMAT, std::vector<unsigned char>(64, 0x5A), ERR_FORMAT, 1 },
            { "the suggested codec fails otherwise: no other is asked", SOUND_TYPE_XM, ERR_FILE_BAD, wav, ERR_FILE_BAD, 1 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The counter is static and would carry over from the case before.
            ProbeCodec::opens = 0;
            ProbeCodec::answer = c.probeAnswer;
            CreateSoundExInfo info = MemoryInfo(c.bytes.size());
            info.suggestedsoundtype = c.suggested;
            Sound* sound = nullptr;
            EXPECT_EQ(c.expected, system->createSound(reinterpret_cast<const char*>(c.bytes.data()), MODE_OPENMEMORY, &info, &sound));
            EXPECT_EQ(c.probeOpens, ProbeCodec::opens);
            if (sound != nullptr)
            {
                SoundType type;
                sound->getFormat(&type, nullptr, nullptr, nullptr);
                EXPECT_EQ(SOUND_TYPE_WAV, type);
                sound->release();
            }
        }
    }

    struct UserReads
    {
        static inline std::thread::id thread;
        static inline bool zeroed = true;
        static inline int calls = 0;
        static Result Read(Sound*, void* data, unsigned int bytes)
        {
            thread = std::this_thread::get_id();
            const unsigned char* p = static_cast<const unsigned char*>(data);
            // The flag can only fall, so one dirty byte is remembered to the end. The first call
            // leaves 0.5 at the front of its block, which this scan would meet on the second call
            // if the block were reused without clearing.
            for (unsigned int i = 0; i < bytes; ++i)
                zeroed = zeroed && p[i] == 0;
            ++calls;
            // Raises nothing, writes nothing on the second call: silence.
            if (calls == 1)
                static_cast<float*>(data)[0] = 0.5f;
            return OK;
        }
    };

    TEST(UserSoundTest, ASamplesReadCallbackRunsOnTheCallerOverZeroedBlocks)
    {
        ScopedSystem system;
        CreateSoundExInfo info = MemoryInfo(0);
        info.numchannels = 2;
        info.defaultfrequency = 44100;
        info.format = SOUND_FORMAT_PCMFLOAT;
        // Bytes, not frames: 44100 frames of two channels at four bytes a sample, 352800 in all.
        info.length = 44100 * 2 * 4;
        // Counted in frames: ten blocks of 4096 make 40960, and an eleventh brings the last 3140.
        info.decodebuffersize = 4096;
        info.pcmreadcallback = UserReads::Read;
        Sound* sound = nullptr;
        // MODE_CREATESAMPLE has the whole sound read before createSound returns, so the callback's
        // records can be checked right after it.
        ASSERT_EQ(OK, system->createSound(nullptr, MODE_OPENUSER | MODE_CREATESAMPLE, &info, &sound));
        EXPECT_EQ(std::this_thread::get_id(), UserReads::thread);
        EXPECT_TRUE(UserReads::zeroed);
        EXPECT_EQ(11, UserReads::calls) << "44100 frames in blocks of 4096";
        unsigned int ms = 0;
        EXPECT_EQ(OK, sound->getLength(&ms, TIMEUNIT_MS));
        EXPECT_EQ(1000u, ms);
        sound->release();

        info.format = SOUND_FORMAT_PCM24;
        EXPECT_EQ(ERR_FORMAT, system->createSound(nullptr, MODE_OPENUSER, &info, &sound));
        // The format goes back to an accepted one before the channel count is broken, so that each
        // refusal has a single cause.
        info.format = SOUND_FORMAT_PCM16;
        info.numchannels = 0;
        EXPECT_EQ(ERR_INVALID_PARAM, system->createSound(nullptr, MODE_OPENUSER, &info, &sound));
        EXPECT_EQ(ERR_INVALID_PARAM, system->createSound(nullptr, MODE_OPENUSER, nullptr, &sound));
    }

    TEST(SoundTest, AFileOpensByPathAndItsLoopAndSyncPointsAreFramesInsideIt)
    {
        ScopedSystem system;
        // The process id keeps test runs side by side from writing the same file.
        const std::string path = testing::TempDir() + "audiokit-sound-" + std::to_string(getpid()) + ".wav";
        const std::vector<unsigned char> wav = MakeWav({}, PCM16Bytes(std::vector<int16_t>(4800, 7)));
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(wav.data(), 1, wav.size(), file);
        std::fclose(file);
        Sound* sound = nullptr;
        EXPECT_EQ(ERR_FILE_NOTFOUND, system->createSound((path + ".missing").c_str(), MODE_DEFAULT, nullptr, &sound));
        ASSERT_EQ(OK, system->createSound(path.c_str(), MODE_DEFAULT, nullptr, &sound));
        // The checks below need only the opened sound, not its path.
        std::remove(path.c_str());
        OpenState state = OPENSTATE_ERROR;
        EXPECT_EQ(OK, sound->getOpenState(&state, nullptr, nullptr, nullptr));
        EXPECT_EQ(OPENSTATE_READY, state);
        // Both start at 1 so that the 0 expected for the start must have been written by the call.
        unsigned int start = 1, end = 1;
        EXPECT_EQ(OK, sound->getLoopPoints(&start, TIMEUNIT_PCM, &end, TIMEUNIT_PCM));
        EXPECT_EQ(0u, start);
        EXPECT_EQ(4799u, end);
        // Each end has its own unit: at 48 frames a millisecond, 50 ms is frame 2400.
        EXPECT_EQ(OK, sound->setLoopPoints(1000, TIMEUNIT_PCM, 50, TIMEUNIT_MS));
        EXPECT_EQ(OK, sound->getLoopPoints(&start, TIMEUNIT_PCM, &end, TIMEUNIT_PCM));
        EXPECT_EQ(1000u, start);
        EXPECT_EQ(2400u, end);
        EXPECT_EQ(ERR_INVALID_PARAM, sound->setLoopPoints(0, TIMEUNIT_PCM, 4800, TIMEUNIT_PCM)) << "the end is inclusive";
        EXPECT_EQ(ERR_INVALID_PARAM, sound->setLoopPoints(2000, TIMEUNIT_PCM, 1000, TIMEUNIT_PCM));

        SyncPoint* late = nullptr;
        SyncPoint* early = nullptr;
        EXPECT_EQ(OK, sound->addSyncPoint(3000, TIMEUNIT_PCM, "late", &late));
        EXPECT_EQ(OK, sound->addSyncPoint(10, TIMEUNIT_MS, "early", &early));
        EXPECT_EQ(ERR_INVALID_PARAM, sound->addSyncPoint(4801, TIMEUNIT_PCM, "past", nullptr));
        SyncPoint* first = nullptr;
        // Points are ordered by frame, not by when they were added: 10 ms is frame 480 and comes
        // before 3000.
        EXPECT_EQ(OK, sound->getSyncPoint(0, &first));
        char name[8] = {};
        unsigned int frame = 0;
        EXPECT_EQ(OK, sound->getSyncPointInfo(first, name, sizeof(name), &frame, TIMEUNIT_PCM));
        EXPECT_STREQ("early", name);
        EXPECT_EQ(480u, frame);
        EXPECT_EQ(OK, sound->deleteSyncPoint(early));
        // A point already deleted is refused, and the count below shows that the other one stayed.
        EXPECT_EQ(ERR_INVALID_PARAM, sound->deleteSyncPoint(early));
        int count = 0;
        EXPECT_EQ(OK, sound->getNumSyncPoints(&count));
        EXPECT_EQ(1, count);
        EXPECT_EQ(OK, sound->release());
    }
}
