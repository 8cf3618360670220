/*
 * Checks how a clip is made from a download and how the kit's file callbacks read the bytes, using
 * an in-memory stream whose arrived count and done flag the test sets by hand. The helpers encode
 * half a second of tone as WAV, Ogg Vorbis or MPEG, and an AudioModule turns a stream over such
 * bytes into a clip that owns it. Mixing through a scoped audio manager then shows whether the
 * sound is heard and how loud. Where sound is to be heard, the manager is declared before the clip
 * and so is destroyed after it. The last test uses no clip and calls the callbacks directly.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitMpegFixture.h"
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/AudioKitWavFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDownloadFiles.h"
#include "Runtime/Audio/AudioDownloadStream.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A download whose bytes the case lets arrive.
    class TestDownload final : public AudioDownloadStream
    {
    public:
        // The flag behind destroyed, if given, must outlive the stream, which writes to it when it
        // is destroyed.
        TestDownload(std::vector<unsigned char> bytes, size_t arrived, bool done, bool* destroyed = nullptr)
            : m_Bytes(std::move(bytes)), m_Arrived(arrived), m_Done(done), m_Destroyed(destroyed) {}

        // Needs a stream made with new. The flag is set before the delete, since the pointer to it
        // is itself a member.
        void Destroy() override
        {
            if (m_Destroyed != nullptr)
                *m_Destroyed = true;
            delete this;
        }
        // The mutex is not recursive, so a thread that holds the lock must not lock again or call
        // Arrive. The getters take no lock themselves and leave that to their caller.
        void Lock() override { m_Mutex.lock(); }
        void Unlock() override { m_Mutex.unlock(); }
        const uint8_t* GetData() const override { return m_Bytes.data(); }
        size_t GetBytesArrived() const override { return m_Arrived; }
        size_t GetExpectedSize() const override { return m_Bytes.size(); }
        bool IsDone() const override { return m_Done; }

        // Count and flag change under one lock, so a reader that holds it never sees the new count
        // with the old flag.
        void Arrive(size_t arrived, bool done)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Arrived = arrived;
            m_Done = done;
        }

    private:
        std::mutex m_Mutex;
        std::vector<unsigned char> m_Bytes;
        size_t m_Arrived;
        bool m_Done;
        bool* m_Destroyed;
    };

    // 0.5 s of a mono 16-bit square wave at 48 kHz.
    std::vector<unsigned char> ToneWav()
    {
        // 48000 bytes are 24000 frames of two bytes, which is 0.5 s at 48 kHz.
        std::vector<unsigned char> data(48000);
        for (size_t i = 0; i < data.size(); i += 2)
        {
            // The wave repeats after 100 frames, 50 high and 50 low, which gives 480 Hz. The low
            // byte is stored first: -8000 is 0xE0C0 and becomes C0 E0.
            const int16_t value = (i / 2) % 100 < 50 ? 8000 : -8000;
            data[i] = uint8_t(value & 0xFF);
            data[i + 1] = uint8_t((value >> 8) & 0xFF);
        }
        return AudioKit::MakeWav(AudioKit::WavLayout(), data);
    }

    struct DownloadClip
    {
        // The clip is null when the module refuses the download; the stream is then already
        // destroyed, so the test must not use it again.
        DownloadClip(TestDownload* stream, const char* url, bool streamed, bool compressed = false, int32_t type = 0)
            : clip(module.CreateWebStreamClip(stream, url, streamed, compressed, type)) {}
        ~DownloadClip()
        {
            // A test may destroy the clip earlier, but must then set the pointer to null, or it
            // would be destroyed twice here.
            if (clip != nullptr)
                DestroySingleObject(clip);
        }
        // Must stay declared before the clip: members are initialised in this order, and the
        // clip's initialiser calls the module.
        AudioModule module;
        AudioClip* clip;
    };

    // Plays the clip and mixes until its sound is heard, at most 2 s, then
    // 8 blocks more: the loudest sample of them.
    float PlayAndListen(const ScopedAudioManager& manager, AudioClip& clip)
    {
        const SoundChannel channel = clip.CreateChannel(false);
        float peak = 0.0f;
        int heardBlocks = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (heardBlocks < 8 && std::chrono::steady_clock::now() < end)
        {
            // Counts from the peak of the earlier passes, so the block that first has sound is not
            // among the 8. If nothing is heard, the count stays 0 and the time limit ends the loop
            // with a peak of 0.
            heardBlocks += peak > 0.0f ? 1 : 0;
            manager->GetSoundManager()->Update();
            for (float sample : manager.Mix(1))
                peak = std::max(peak, std::fabs(sample));
            // Gives other threads time to work between the blocks; without it the loop would
            // mostly spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return peak;
    }

    TEST(AudioClipDownload, TheTypeComesFromTheURLUnlessGivenAndTrackersAreNotStreamed)
    {
        struct Case
        {
            const char* url;
            bool streamed;
            int32_t type;
            AudioKit::SoundType expected;
            const char* error;
        };
        // An extension counts in capitals too, and a given type stands in for a missing one. With
        // "a.mp3?x=1" the query hides the extension, so the type is unknown. The last row shows
        // that a tracker type is refused for streaming also when it is given and not read from the
        // URL.
        const Case cases[] = {
            { "http://127.0.0.1/music/MUSIC.OGG", false, 0, AudioKit::SOUND_TYPE_OGGVORBIS, nullptr },
            { "http://127.0.0.1/clip", false, AudioKit::SOUND_TYPE_WAV, AudioKit::SOUND_TYPE_WAV, nullptr },
            { "http://127.0.0.1/song.xm", false, 0, AudioKit::SOUND_TYPE_XM, nullptr },
            { "http://127.0.0.1/a.mp3?x=1", false, 0, AudioKit::SOUND_TYPE_UNKNOWN,
                "Unable to determine the audio type from the URL (http://127.0.0.1/a.mp3?x=1) . Please specify the type." },
            { "http://127.0.0.1/song.xm", true, 0, AudioKit::SOUND_TYPE_UNKNOWN,
                "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play." },
            { "http://127.0.0.1/song", true, AudioKit::SOUND_TYPE_IT, AudioKit::SOUND_TYPE_UNKNOWN,
                "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play." },
        };
        for (const Case& c : cases)
        {
            LogCapture log;
            bool destroyed = false;
            // Nothing arrived yet: no sound is made, only the type decided.
            DownloadClip made(new TestDownload(ToneWav(), 0, false, &destroyed), c.url, c.streamed, false, c.type);
            // In a refused case the expected type is not looked at. The clip leaves the stream to
            // its caller, and the set flag shows that it was destroyed there and not leaked.
            if (c.error != nullptr)
            {
                EXPECT_EQ(nullptr, made.clip) << c.url;
                EXPECT_TRUE(destroyed) << c.url;
                EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError)) << c.url;
                continue;
            }
            ASSERT_NE(nullptr, made.clip) << c.url;
            EXPECT_EQ(c.expected, made.clip->GetLegacyData()->suggestedType) << c.url;
            EXPECT_EQ(LegacyClipData::kNoSoundYet, made.clip->GetLegacyData()->loadState);
            EXPECT_FALSE(destroyed);
            // Destroyed by hand so that the flag can be checked while it is in scope; the null
            // pointer then keeps the helper's destructor from doing it again.
            DestroySingleObject(made.clip);
            made.clip = nullptr;
            EXPECT_TRUE(destroyed) << "the clip destroys its stream";
        }
    }

    // 0.5 s of a mono 440 Hz sine at 48 kHz, amplitude 0.25, as Ogg Vorbis.
    std::vector<unsigned char> ToneOgg()
    {
        std::vector<float> samples(24000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / 48000.0f);
        return AudioKit::MakeOggVorbis(1, 48000, samples);
    }

    // The same tone as MPEG audio behind an ID3 tag's worth of other bytes,
    // which the download's search passes over.
    std::vector<unsigned char> ToneMpeg()
    {
        std::vector<float> samples(24000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / 48000.0f);
        // These 64 zero bytes are no MPEG frame, so the sound opens only if the kit searches past
        // them.
        std::vector<unsigned char> bytes(64, 0);
        const std::vector<unsigned char> mpeg = AudioKit::MakeMpegAudio(1, 48000, samples);
        bytes.insert(bytes.end(), mpeg.begin(), mpeg.end());
        return bytes;
    }

    TEST(AudioClipDownload, ADoneDownloadPlaysAndTheClipsLengthIsItsSounds)
    {
        struct Case
        {
            const char* url;
            int32_t type;
            std::vector<unsigned char> bytes;
            float peak;
            float tolerance;
            // Zero asks for the loose check below, because the length of the MPEG sound is not
            // exactly that of its samples.
            float length;
        };
        // A mono sound centred in the stereo mix: -3 dB a side. The MPEG
        // decoder keeps the encoder's priming frames.
        const Case cases[] = {
            { "http://127.0.0.1/tone.wav", 0, ToneWav(), 8000.0f / 32768.0f * std::sqrt(0.5f), 1e-3f, 0.5f },
            { "http://127.0.0.1/tone.ogg", 0, ToneOgg(), 0.25f * std::sqrt(0.5f), 0.03f, 0.5f },
            { "http://127.0.0.1/tone", AudioKit::SOUND_TYPE_MPEG, ToneMpeg(), 0.25f * std::sqrt(0.5f), 0.03f, 0.0f },
        };
        for (const Case& c : cases)
        {
            ScopedAudioManager manager;
            manager->AwakeAfterLoad(kDidLoadFromDisk);
            ASSERT_FALSE(c.bytes.empty());
            DownloadClip made(new TestDownload(c.bytes, c.bytes.size(), true), c.url, false, false, c.type);
            ASSERT_NE(nullptr, made.clip) << c.url;
            EXPECT_EQ(0, made.clip->GetLegacyData()->loadState) << c.url;
            if (c.length > 0.0f)
            {
                EXPECT_FLOAT_EQ(c.length, made.clip->GetLength()) << c.url;
            }
            else
            {
                // The 0.06 s allow for up to 2880 extra frames at 48 kHz.
                EXPECT_NEAR(0.5f, made.clip->GetLength(), 0.06f) << c.url;
            }
            EXPECT_NEAR(c.peak, PlayAndListen(manager, *made.clip), c.tolerance) << c.url;
        }
    }

    TEST(AudioClipDownload, ASoundWaitsForItsBytesAndAPlayAfterTheyArrivedMakesIt)
    {
        struct Case
        {
            bool streamed;
            // Bytes there when the clip is made (a streamed open waits for
            // the first; a sample waits for the whole download).
            size_t arrivedFirst;
        };
        // The sample has 1000 bytes but is not done, so no open is tried and no error is expected.
        // The stream is opened at once, finds no byte and logs that it is not ready.
        const Case cases[] = { { false, 1000 }, { true, 0 } };
        for (const Case& c : cases)
        {
            ScopedAudioManager manager;
            manager->AwakeAfterLoad(kDidLoadFromDisk);
            const std::vector<unsigned char> wav = ToneWav();
            TestDownload* stream = new TestDownload(wav, c.arrivedFirst, false);
            LogCapture log;
            DownloadClip made(stream, "http://127.0.0.1/tone.wav", c.streamed);
            ASSERT_NE(nullptr, made.clip);
            EXPECT_TRUE(made.clip->m_Sound.IsNull()) << c.streamed;
            EXPECT_EQ(LegacyClipData::kNoSoundYet, made.clip->GetLegacyData()->loadState);
            if (c.streamed)
            {
                // The message names the sound by its registered id, so the text is built from the
                // clip's own id.
                EXPECT_TRUE(log.ExpectMessage("Error: Cannot create kit sound instance for resource " + std::string(AudioDownloadStreamName(made.clip->GetLegacyData()->downloadStreamId).c_str())
                        + ", (The operation could not complete yet; try again later.)",
                    kLogTypeError));
            }
            // The clip owns the stream, but the raw pointer stays valid as long as the clip lives.
            stream->Arrive(wav.size(), true);
            // Nothing reloads the clip here: asking for a channel makes the missing sound. The
            // limit lies a little under the 0.173 that the tone reaches when centred.
            EXPECT_GT(PlayAndListen(manager, *made.clip), 0.15f) << c.streamed;
            EXPECT_EQ(0, made.clip->GetLegacyData()->loadState);
        }
    }

    TEST(AudioDownloadFiles, ReadsAndSeeksStopAtTheBytesArrivedAndUnknownNamesOpenNothing)
    {
        std::vector<unsigned char> bytes(100);
        // Each byte holds its own index, so a value read back tells the position it came from.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i);
        // No clip takes this stream over, so the test itself must unregister and destroy it at the
        // end.
        TestDownload* stream = new TestDownload(bytes, 0, false);
        const uint32_t id = RegisterAudioDownloadStream(stream);
        const core::string name = AudioDownloadStreamName(id);
        unsigned int size = 0;
        void* handle = nullptr;
        void* userData = nullptr;
        // A registered stream without bytes is not ready, which differs from the invalid parameter
        // an unknown name gives.
        EXPECT_EQ(AudioKit::ERR_NOTREADY, AudioDownloadFileOpen(name.c_str(), &size, &handle, &userData));
        for (const char* unknown : { "download:0", "download:", "download:12x", "tone.wav", AudioDownloadStreamName(id + 1000).c_str() })
            EXPECT_EQ(AudioKit::ERR_INVALID_PARAM, AudioDownloadFileOpen(unknown, &size, &handle, &userData)) << unknown;
        stream->Arrive(40, false);
        ASSERT_EQ(AudioKit::OK, AudioDownloadFileOpen(name.c_str(), &size, &handle, &userData));
        // The size is the one expected in the end, not the 40 bytes that are there.
        EXPECT_EQ(100u, size);
        unsigned char buffer[64] = {};
        unsigned int got = 0;
        EXPECT_EQ(AudioKit::OK, AudioDownloadFileRead(handle, buffer, 30, &got, userData));
        EXPECT_EQ(30u, got);
        // Of 40 bytes 30 are read, so a second read of 30 gets the last 10 and reports the end of
        // the file. The last of them is byte 39.
        EXPECT_EQ(AudioKit::ERR_FILE_EOF, AudioDownloadFileRead(handle, buffer, 30, &got, userData));
        EXPECT_EQ(10u, got);
        EXPECT_EQ(39u, buffer[9]);
        // Position 41 lies beyond the 40 bytes there, while 40, just after the last one, is
        // allowed.
        EXPECT_EQ(AudioKit::ERR_FILE_COULDNOTSEEK, AudioDownloadFileSeek(handle, 41, userData));
        EXPECT_EQ(AudioKit::OK, AudioDownloadFileSeek(handle, 40, userData));
        stream->Arrive(100, true);
        EXPECT_EQ(AudioKit::ERR_FILE_COULDNOTSEEK, AudioDownloadFileSeek(handle, 101, userData));
        EXPECT_EQ(AudioKit::OK, AudioDownloadFileSeek(handle, 90, userData));
        // From position 90 only 10 of the 64 bytes asked for are left, the last being byte 99.
        EXPECT_EQ(AudioKit::ERR_FILE_EOF, AudioDownloadFileRead(handle, buffer, 64, &got, userData));
        EXPECT_EQ(10u, got);
        EXPECT_EQ(99u, buffer[9]);
        EXPECT_EQ(AudioKit::OK, AudioDownloadFileClose(handle, userData));
        EXPECT_EQ(AudioKit::ERR_INVALID_PARAM, AudioDownloadFileClose(nullptr, nullptr));
        UnregisterAudioDownloadStream(id);
        // The stream still lives here; taking it off the register is enough to make its name
        // unknown.
        EXPECT_EQ(AudioKit::ERR_INVALID_PARAM, AudioDownloadFileOpen(name.c_str(), &size, &handle, &userData));
        stream->Destroy();
    }
}
