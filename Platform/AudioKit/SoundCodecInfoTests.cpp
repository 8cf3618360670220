// What the kit asks a codec beyond its reads: a reset before every seek it
// makes, whether a compressed sample may stay in the caller's memory, and
// the memory, hash and codec data it keeps on the sound once the codec is
// closed.
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    constexpr unsigned int kReportFrames = 4096;
    constexpr unsigned int kReportMemory = 1000;
    constexpr uint64_t kReportHash = 0x1122334455667788ull;
    const char kReportSetup[] = "setup-0";

    // A container of two mono ramps that logs every reset and seek.
    struct ReportCodec
    {
        // The codec's callbacks are plain functions, so what they share sits in statics. These
        // outlive a test, which is why SetUp calls Clear. The lock guards the log.
        static inline std::mutex lock;
        static inline std::vector<std::string> log;
        static inline unsigned int position = 0;
        static inline Result pointAnswer = OK;

        static void Note(const std::string& entry)
        {
            const std::lock_guard<std::mutex> held(lock);
            log.push_back(entry);
        }
        // Returns a copy taken under the lock, so a test can walk it while a playing stream is
        // still adding entries.
        static std::vector<std::string> Log()
        {
            const std::lock_guard<std::mutex> held(lock);
            return log;
        }
        static void Clear()
        {
            const std::lock_guard<std::mutex> held(lock);
            log.clear();
            position = 0;
            pointAnswer = OK;
        }

        // Never looks at the data: whatever bytes a test passes open as a container of two
        // sub-sounds.
        static Result Open(CodecState* state, Mode, CreateSoundExInfo*)
        {
            state->numSubSounds = 2;
            return OK;
        }
        // Writes 16-bit mono samples from the shared position, each one more than its frame
        // number, so the ramp runs from 1 to 4096 and fits an int16_t. At position 1000 a request
        // for 8192 bytes asks for 4096 frames, but only 3096 are left: 6192 bytes are reported and
        // the first sample is 1001. At the end it reports 0 bytes and still answers OK.
        static Result Read(CodecState*, void* buffer, unsigned int size, unsigned int* read)
        {
            int16_t* out = static_cast<int16_t*>(buffer);
            const unsigned int frames = std::min(size / 2, kReportFrames - position);
            for (unsigned int i = 0; i < frames; ++i)
                out[i] = int16_t(position + i + 1);
            position += frames;
            *read = frames * 2;
            return OK;
        }
        // Both sub-sounds share one position and the same ramp, so the sub-sound number shows up
        // only in the log entry.
        static Result SetPosition(CodecState*, int subsound, unsigned int frame, TimeUnit)
        {
            Note("seek " + std::to_string(subsound) + " " + std::to_string(frame));
            position = frame;
            return OK;
        }
        static Result GetWaveFormat(CodecState*, int, CodecWaveFormat* format)
        {
            *format = CodecWaveFormat{};
            format->format = SOUND_FORMAT_PCM16;
            format->channels = 1;
            format->frequency = 48000;
            format->lengthPCM = kReportFrames;
            // The loop end is inclusive, so the whole sound loops with 4095, not 4096.
            format->loopEnd = kReportFrames - 1;
            format->blockAlign = 2;
            return OK;
        }
        // Only leaves a mark in the log; the position moves in SetPosition, so a reset alone does
        // not rewind the ramp.
        static Result Reset(CodecState*)
        {
            Note("reset");
            return OK;
        }
        static Result CanPoint(CodecState*) { return pointAnswer; }
        // The figure goes through the state's tracker, as the return value carries only success or
        // failure. Sound::TakeCodecInfo reads state.memoryUsed right after this call.
        static Result GetMemoryUsed(CodecState* state)
        {
            state->trackMemory(state, kCodecMemoryType, kReportMemory);
            return OK;
        }
        static Result GetHash(CodecState*, uint64_t* hash)
        {
            *hash = kReportHash;
            return OK;
        }
        // Only sub-sound 0 has codec data: 8 bytes, the seven characters and their terminator. The
        // error for sub-sound 1 does not fail the open; TakeCodecData stores it as that
        // sub-sound's answer.
        static Result GetCodecData(CodecState*, int subsound, const void** data, unsigned int* size)
        {
            if (subsound != 0)
                return ERR_FORMAT;
            *data = kReportSetup;
            *size = sizeof(kReportSetup);
            return OK;
        }
    };

    // The entries are matched by position, so they must follow the field order of
    // CodecDescription. A null entry is a callback this codec does without; the last four are set
    // so that the sound has something to ask.
    const CodecDescription kReportCodec = { "Report", 1, 0, TIMEUNIT_PCM, SOUND_TYPE_USER, ReportCodec::Open, nullptr, ReportCodec::Read, ReportCodec::SetPosition, nullptr, nullptr,
        ReportCodec::GetWaveFormat, ReportCodec::Reset, ReportCodec::CanPoint, ReportCodec::GetMemoryUsed, ReportCodec::GetHash, ReportCodec::GetCodecData };

    class SoundCodecInfoTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ReportCodec::Clear();
            ASSERT_EQ(OK, system->registerCodec(&kReportCodec, nullptr, 0));
        }
        // The buffer belongs to the fixture, not to this call, because a sound opened with
        // MODE_OPENMEMORY_POINT may go on reading the caller's memory after createSound returns.
        Result Open(Mode mode, Sound** sound)
        {
            CreateSoundExInfo info = MemoryInfo(m_Bytes.size());
            info.decodebuffersize = 1024;
            return system->createSound(reinterpret_cast<const char*>(m_Bytes.data()), mode, &info, sound);
        }

        ScopedSystem system;
        std::vector<unsigned char> m_Bytes = std::vector<unsigned char>(64, 7);
    };

    // Every seek in the log comes straight after a reset.
    void ExpectResetBeforeEverySeek(const std::vector<std::string>& log)
    {
        for (size_t i = 0; i < log.size(); ++i)
        {
            // Searching backwards from index 0 can match only at the start, which makes this a
            // prefix test.
            if (log[i].rfind("seek", 0) == 0)
            {
                EXPECT_TRUE(i > 0 && log[i - 1] == "reset") << "entry " << i << ": " << log[i];
            }
        }
    }

    TEST_F(SoundCodecInfoTest, ASampleKeepsTheCodecsMemoryHashAndCodecDataAfterTheCodecCloses)
    {
        Sound* sound = nullptr;
        ASSERT_EQ(OK, Open(MODE_OPENMEMORY | MODE_CREATESAMPLE, &sound));
        const std::vector<std::string> log = ReportCodec::Log();
        // Each sub-sound is decoded whole while the container opens, which takes one reset and one
        // seek to frame 0 apiece.
        EXPECT_EQ((std::vector<std::string>{ "reset", "seek 0 0", "reset", "seek 1 0" }), log);
        unsigned int bytes = 0;
        ASSERT_EQ(OK, sound->getMemoryUsed(&bytes));
        // With these constants that is 32768 + 1000 + 8 = 33776 bytes. The second sub-sound adds
        // no codec data, since its codec answer was an error.
        EXPECT_EQ(2 * kReportFrames * sizeof(float) + kReportMemory + sizeof(kReportSetup), bytes) << "both sub-sounds' frames, the codec's share and the copied codec data";
        Sound* first = nullptr;
        Sound* second = nullptr;
        ASSERT_EQ(OK, sound->getSubSound(0, &first));
        ASSERT_EQ(OK, sound->getSubSound(1, &second));
        uint64_t hash = 0;
        EXPECT_EQ(OK, second->getHash(&hash));
        EXPECT_EQ(kReportHash, hash) << "a sub-sound answers with its container's hash";
        const void* data = nullptr;
        unsigned int size = 0;
        ASSERT_EQ(OK, first->getCodecData(&data, &size));
        ASSERT_EQ(sizeof(kReportSetup), size);
        EXPECT_NE(static_cast<const void*>(kReportSetup), data) << "a copy: the codec's own is gone with it";
        EXPECT_EQ(0, std::memcmp(kReportSetup, data, size));
        EXPECT_EQ(ERR_FORMAT, second->getCodecData(&data, &size)) << "the codec's answer for a sub-sound without";
        EXPECT_EQ(ERR_INVALID_PARAM, first->getCodecData(nullptr, &size));
        sound->release();
    }

    TEST_F(SoundCodecInfoTest, AContainersLoopPointsGoToEverySubSoundWithinItsLength)
    {
        Sound* sound = nullptr;
        ASSERT_EQ(OK, Open(MODE_OPENMEMORY | MODE_CREATESAMPLE, &sound));
        ASSERT_EQ(OK, sound->setLoopPoints(10, TIMEUNIT_PCM, 100, TIMEUNIT_PCM));
        for (int i = 0; i < 2; ++i)
        {
            Sound* sub = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(i, &sub));
            unsigned int start = 0;
            unsigned int end = 0;
            EXPECT_EQ(OK, sub->getLoopPoints(&start, TIMEUNIT_PCM, &end, TIMEUNIT_PCM));
            EXPECT_EQ(10u, start);
            EXPECT_EQ(100u, end);
        }
        // The end is inclusive and must lie below the length: 4095 is the last valid frame, so
        // 4096 is the smallest end that has to be refused.
        EXPECT_EQ(ERR_INVALID_PARAM, sound->setLoopPoints(0, TIMEUNIT_PCM, kReportFrames, TIMEUNIT_PCM)) << "past a sub-sound's end";
        sound->release();
    }

    TEST_F(SoundCodecInfoTest, ALoopingStreamResetsItsCodecBeforeEverySeekItMakes)
    {
        Sound* sound = nullptr;
        ASSERT_EQ(OK, Open(MODE_OPENMEMORY | MODE_CREATESTREAM | MODE_LOOP_NORMAL, &sound));
        Sound* first = nullptr;
        ASSERT_EQ(OK, sound->getSubSound(0, &first));
        Channel* channel = nullptr;
        ASSERT_EQ(OK, PlayWhenReady(system, first, false, &channel));
        // The stream decodes ahead, looping at the decoder, while its ring
        // has room: a few laps come without mixing.
        std::vector<std::string> log;
        // Waits up to 5000 rounds of about a millisecond, and stops early once eight entries are
        // logged. With a reset before each seek that makes four seeks, more than a single start of
        // the stream would need.
        for (int i = 0; i < 5000 && log.size() < 8; ++i)
        {
            system.Mix(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            log = ReportCodec::Log();
        }
        // Has to be an assertion ahead of the order check, which would accept a log without seeks.
        ASSERT_GE(log.size(), 8u) << "the stream never looped";
        ExpectResetBeforeEverySeek(log);
        sound->release();
    }

    TEST_F(SoundCodecInfoTest, OnlyACompressedSampleInTheCallersMemoryAsksWhetherTheCodecCanPoint)
    {
        struct Case
        {
            Mode mode;
            Result answer;
            Result expected;
        };
        // The first two rows set both mode bits, so the codec's answer decides the open. The last
        // two lack one bit each: the codec would refuse, yet the open succeeds because
        // TakeCodecInfo does not ask it.
        const Case cases[] = {
            { MODE_OPENMEMORY_POINT | MODE_CREATECOMPRESSEDSAMPLE, ERR_MEMORY_CANTPOINT, ERR_MEMORY_CANTPOINT },
            { MODE_OPENMEMORY_POINT | MODE_CREATECOMPRESSEDSAMPLE, OK, OK },
            { MODE_OPENMEMORY_POINT | MODE_CREATESAMPLE, ERR_MEMORY_CANTPOINT, OK },
            { MODE_OPENMEMORY | MODE_CREATECOMPRESSEDSAMPLE, ERR_MEMORY_CANTPOINT, OK },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "mode " << std::hex << c.mode << " answer " << std::dec << c.answer);
            // Clear sets the answer back to OK, so it must run before the case's own answer is
            // stored.
            ReportCodec::Clear();
            ReportCodec::pointAnswer = c.answer;
            Sound* sound = nullptr;
            EXPECT_EQ(c.expected, Open(c.mode, &sound));
            // A refused open must also leave the caller's pointer null, not just return the error.
            EXPECT_EQ(c.expected == OK, sound != nullptr);
            if (sound != nullptr)
                sound->release();
        }
    }
}
