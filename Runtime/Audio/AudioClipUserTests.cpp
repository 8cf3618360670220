/*
 * Checks script-made clips from creation to the mixed output: the declared length and mode, the
 * refused sizes, the samples a script hands over and the two kit callbacks. Most tests start a
 * scoped audio manager, make a clip with CreateUserSound and look at its kit sound or its log. The
 * playing tests mix blocks and compare peaks, so they cover the read callback together with the
 * sound it feeds. Refusals are checked by their log messages as well as by their results.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipTestSupport.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // An instance holds its kit sound in one of two members, so the second is tried when the first
    // is null. A clip without an instance gives null.
    AudioKit::Sound* KitSoundOf(const AudioClip& clip)
    {
        const SoundHandle::Instance* instance = clip.m_Sound.GetInstance();
        return instance == nullptr ? nullptr : instance->m_Sound != nullptr ? instance->m_Sound : instance->m_FSB;
    }

    TEST(AudioClipUser, AUserClipDeclaresItsFloatFramesAndTheModeOfItsKind)
    {
        struct Case
        {
            bool stream;
            AudioKit::Mode mode;
        };
        // The two values differ only in the bits 0x100 and 0x80, because CreateUserSoundHandle
        // changes nothing but the sample or stream flag between the kinds.
        const Case cases[] = { { false, 0x552 }, { true, 0x4D2 } };
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        for (const Case& c : cases)
        {
            ScopedClip clip;
            EXPECT_TRUE(clip->CreateUserSound("Generated", 44100, 2, 44100, c.stream));
            EXPECT_STREQ("Generated", clip->GetName());
            EXPECT_EQ(32, clip->m_BitsPerSample);
            ASSERT_NE(nullptr, clip->GetLegacyData());
            EXPECT_EQ(0, clip->GetLegacyData()->loadState) << c.stream;
            AudioKit::Sound* sound = KitSoundOf(*clip.clip);
            ASSERT_NE(nullptr, sound) << c.stream;
            AudioKit::Mode mode = 0;
            EXPECT_EQ(AudioKit::OK, sound->getMode(&mode));
            EXPECT_EQ(c.mode, mode) << c.stream;
            unsigned int bytes = 0;
            EXPECT_EQ(AudioKit::OK, sound->getLength(&bytes, AudioKit::TIMEUNIT_PCMBYTES));
            // 44100 frames of 2 channels of 4-byte floats: 44100 * 2 * 4 = 352800.
            EXPECT_EQ(352800u, bytes) << c.stream;
            EXPECT_FLOAT_EQ(1.0f, clip->GetLength()) << c.stream;
        }
    }

    // The refusal happens in CreateUserSoundHandle, yet CreateUserSound still returns true; the
    // missing sound, the load state and the log tell of it.
    TEST(AudioClipUser, ALengthPast32BitsOrWithoutFramesIsRefusedBeforeTheKit)
    {
        struct Case
        {
            int32_t samples;
            int32_t channels;
        };
        // 2^29 frames of 8 channels are 2^34 bytes: the product would wrap.
        const Case cases[] = { { 1 << 29, 8 }, { 0, 2 }, { 100, 0 }, { -5, 1 } };
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        for (const Case& c : cases)
        {
            LogCapture log(LogCapture::kAllowErrors);
            ScopedClip clip;
            EXPECT_TRUE(clip->CreateUserSound("Huge", c.samples, c.channels, 48000, false));
            EXPECT_TRUE(clip->m_Sound.IsNull()) << c.samples;
            // The state moves to 0 only when a sound was made.
            EXPECT_EQ(LegacyClipData::kNoSoundYet, clip->GetLegacyData()->loadState);
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // A single message shows that the failure is reported once and not again further up.
            ASSERT_EQ(1u, messages.size()) << c.samples;
            const std::string& text = messages[0].message;
            // Matched in two parts, so that the line number between them can change freely.
            EXPECT_EQ(0u, text.find("Runtime/Audio/AudioClip(")) << text;
            EXPECT_NE(std::string::npos, text.find(") : Error executing GetSoundManager()->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this) ("
                                                  + std::string(AudioKit::ErrorString(AudioKit::ERR_INVALID_PARAM)) + ")"))
                << text;
        }
    }

    // The largest magnitude of either sign, and 0 for no samples.
    float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    TEST(AudioClipUser, AUserClipWithoutAReaderPlaysSilenceNotWhatTheSharedArrayHeld)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        // What another clip's reader left in the shared array.
        const ScriptingObjectPtr shared = manager->GetScriptBuffer(ScriptBufferCache::kSampleReader, ScriptBufferCache::kSampleReaderLength);
        ASSERT_NE(nullptr, shared);
        float* values = static_cast<float*>(Scripting::GetArrayElementPtr(shared, 0, sizeof(float)));
        // Any sample not cleared before the copy would show up as a level above zero.
        std::fill(values, values + ScriptBufferCache::kSampleReaderLength, 0.75f);
        // Both kinds are run, since a sample reads its data while it is made and a stream also
        // while it plays.
        for (bool stream : { false, true })
        {
            ScopedClip clip;
            ASSERT_TRUE(clip->CreateUserSound("Silent", 9600, 1, 48000, stream));
            const SoundChannel channel = clip->CreateChannel(false);
            float peak = 0.0f;
            for (int block = 0; block < 8; ++block)
            {
                manager->GetSoundManager()->Update();
                peak = std::max(peak, Peak(manager.Mix(1)));
            }
            // An exact comparison is right here: cleared floats mix to exactly zero.
            EXPECT_EQ(0.0f, peak) << stream;
        }
    }

    // Calls the callbacks directly. The kit gets OK for a clip without legacy data, with an error
    // in the log, and a failure code only when no clip is found.
    TEST(AudioClipUser, TheCallbacksOfAnAssetClipsSoundReportTheClipIsNotALegacyOne)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ScopedClip user;
        ASSERT_TRUE(user->CreateUserSound("Asset", 4800, 1, 48000, false));
        AudioKit::Sound* sound = KitSoundOf(*user.clip);
        ASSERT_NE(nullptr, sound);
        // The same sound seen through a clip that has no legacy data.
        ScopedClip asset;
        // ClipOfKitSound goes through the instance, so this makes both callbacks see the asset
        // clip while the sound stays the same.
        user->m_Sound.GetInstance()->SetClip(asset.clip);
        LogCapture log;
        float buffer[4] = {};
        EXPECT_EQ(AudioKit::OK, AudioClip::ScriptPCMReadCallback(sound, buffer, sizeof(buffer)));
        EXPECT_TRUE(log.ExpectMessage("Trying to call static AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound *, void *, unsigned int) on non-legacy AudioClip!", kLogTypeError));
        EXPECT_EQ(AudioKit::OK, AudioClip::ScriptPCMSetPositionCallback(sound, 0, 10, AudioKit::TIMEUNIT_PCM));
        EXPECT_TRUE(log.ExpectMessage("Trying to call static AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound *, int, unsigned int, AudioKit::TimeUnit) on non-legacy AudioClip!", kLogTypeError));
        // Put back before the scope ends: asset is declared after user and is destroyed first,
        // which would leave the instance pointing at a dead clip.
        user->m_Sound.GetInstance()->SetClip(user.clip);
        // A null sound leads to no clip, and each callback then has its own error: end of file for
        // a read, failed seek for a position.
        EXPECT_EQ(AudioKit::ERR_FILE_EOF, AudioClip::ScriptPCMReadCallback(nullptr, buffer, sizeof(buffer)));
        EXPECT_EQ(AudioKit::ERR_FILE_COULDNOTSEEK, AudioClip::ScriptPCMSetPositionCallback(nullptr, 0, 0, AudioKit::TIMEUNIT_PCM));
    }
}

namespace
{
    // The mix of the clip played from its start over that many blocks.
    std::vector<float> MixOfClip(ScopedAudioManager& manager, ScopedClip& clip, int blocks)
    {
        const SoundChannel channel = clip->CreateChannel(false);
        std::vector<float> mixed;
        for (int block = 0; block < blocks; ++block)
        {
            manager->GetSoundManager()->Update();
            const std::vector<float> more = manager.Mix(1);
            mixed.insert(mixed.end(), more.begin(), more.end());
        }
        return mixed;
    }

    TEST(AudioClipUser, GivenSamplesAreWhatTheClipPlaysFromTheirFrameOnAndTheRestIsSilent)
    {
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        ScopedClip clip;
        ASSERT_TRUE(clip->CreateUserSound("Given", 48000, 1, 48000, false));
        // Frames 24000 on hold 0.5: the first half second stays silent.
        const std::vector<float> half(24000, 0.5f);
        ASSERT_TRUE(clip->SetUserSamples(half.data(), int32_t(half.size()), 24000));
        unsigned int length = 0;
        manager->GetKitSystem()->getDSPBufferSize(&length, nullptr);
        // Rounds down to whole blocks. With blocks of 1024 frames, for example, this is 23, so the
        // middle of the mix is frame 23552, shortly before the given frames begin.
        const int blocksPerHalfSecond = int(24000 / length);
        const std::vector<float> mixed = MixOfClip(manager, clip, 2 * blocksPerHalfSecond);
        const size_t middle = mixed.size() / 2;
        // The 1024 samples on either side of the middle are left out, as the change does not fall
        // exactly there.
        EXPECT_EQ(0.0f, Peak(std::vector<float>(mixed.begin(), mixed.begin() + ptrdiff_t(middle) - 1024))) << "before the given frames";
        // A floor below the 0.5 that was given, so the test does not depend on the exact gain of
        // the mix.
        EXPECT_GT(Peak(std::vector<float>(mixed.begin() + ptrdiff_t(middle) + 1024, mixed.end())), 0.3f) << "the given frames sound";
    }

    TEST(AudioClipUser, SamplesGoOnlyIntoAUserClipReadWholeAndOnlyWhereTheyFit)
    {
        struct Case
        {
            const char* what;
            bool userClip, stream;
            int32_t count, offset;
            bool taken;
        };
        // A clip of 100 frames of 2 channels: 200 samples.
        const Case cases[] = {
            { "all of it", true, false, 200, 0, true },
            { "the last frame", true, false, 2, 99, true },
            { "none", true, false, 0, 100, true },
            { "one sample past the end", true, false, 4, 99, false },
            { "a negative frame", true, false, 2, -1, false },
            { "a streamed clip", true, true, 2, 0, false },
            { "an asset clip", false, false, 2, 0, false },
        };
        ScopedAudioManager manager;
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        // As long as the largest count in the table, so no case reads past its end.
        const std::vector<float> samples(200, 0.25f);
        for (const Case& c : cases)
        {
            LogCapture log(LogCapture::kAllowErrors);
            ScopedClip clip;
            // An asset clip is one on which CreateUserSound was never called, so SetUserSamples
            // refuses it.
            if (c.userClip)
            {
                ASSERT_TRUE(clip->CreateUserSound("Short", 100, 2, 48000, c.stream));
            }
            EXPECT_EQ(c.taken, clip->SetUserSamples(samples.data(), c.count, c.offset)) << c.what;
            // A refusal logs exactly one error, and samples that are taken log nothing.
            EXPECT_EQ(c.taken ? 0u : 1u, log.GetMessages().size()) << c.what;
            if (c.taken)
            {
                EXPECT_FALSE(clip->m_Sound.IsNull()) << c.what << ": the sound is made again";
            }
        }
    }
}
