/*
 * Exercises audio sources through a scene fixture: a test sets fields or positions, runs an
 * update, a channel refresh or a mix, and reads back the source, its channel or the mixed samples.
 * Playback tests need the object active and an update after Play before a channel is expected. The
 * tests of old data write bytes and a type tree describing them, then read both into a source. The
 * spatializer test also replaces the process-wide plugin table, so it has to put back what it
 * found.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Audio/Effects/AudioEffectDefinition.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Plugins/StaticNativePluginTable.h"
#include "Runtime/Audio/AudioSourceAttenuation.h"
#include "Runtime/Audio/AudioSourceRolloffUpgrade.h"
#include "Runtime/Audio/AudioSourceTestSupport.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    TEST(AudioSource, TheConsistencyCheckAndTheSettersClampWhatTheyAreGiven)
    {
        AudioSourceScene scene;
        AudioSource& source = *scene.source;
        // The fields are written directly, so out-of-range values get past the setters and only
        // the check can correct them.
        source.Priority = 300;
        source.m_Pitch = 4.0f;
        source.MinDistance = 1.0f;
        source.MaxDistance = 0.5f;
        source.DopplerLevel = -1.0f;
        source.m_Volume = std::numeric_limits<float>::quiet_NaN();
        source.CheckConsistency();
        EXPECT_EQ(256, source.Priority);
        EXPECT_EQ(3.0f, source.m_Pitch);
        // The check keeps the maximum strictly above the minimum. The float comparison allows 4
        // units in the last place and 1.000001 is about 8 away from 1, so a plain 1 would fail
        // here.
        EXPECT_FLOAT_EQ(1.000001f, source.MaxDistance);
        EXPECT_EQ(0.0f, source.DopplerLevel);
        EXPECT_EQ(0.0f, source.m_Volume) << "a damaged value takes the low end";
        source.SetMaxDistance(0.5f);
        EXPECT_EQ(1.0f, source.MaxDistance) << "the setter raises it to the minimum only";
        source.SetMinDistance(-2.0f);
        EXPECT_EQ(0.0f, source.MinDistance);
        // Reset empties the curves and the check gives their defaults.
        source.Reset();
        EXPECT_EQ(2, source.rolloffCustomCurve.GetKeyCount());
        // An assertion that ends the test, because the next line reads key 0 and an empty curve
        // has none.
        ASSERT_EQ(1, source.panLevelCustomCurve.GetKeyCount());
        EXPECT_EQ(0.0f, source.panLevelCustomCurve.GetKey(0).value);
        EXPECT_EQ(1.0f, source.reverbZoneMixCustomCurve.GetKey(0).value);
    }

    // Refusal differs from the clamping of the consistency check: a bad pitch leaves the earlier
    // value in place. Whether a negative pitch is accepted depends on how the assigned clip is
    // stored and loaded.
    TEST(AudioSource, PitchesThatAreNoNumberOrNegativeOnACompressedClipAreRefused)
    {
        AudioSourceScene scene;
        ScopedClip clip;
        // Only the format and load type matter here, so the clip gets no sound and nothing is
        // played.
        clip->m_CompressionFormat = kSampleClipCompressionVorbis;
        clip->m_LoadType = kSampleClipCompressedInMemory;
        scene.source->SetAudioClip(clip.clip);
        struct Case
        {
            float pitch;
            const char* warning;
        };
        const Case cases[] = {
            { std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!" },
            { std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!" },
            { -1.0f,
                "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for AudioClips which are stored in an "
                "uncompressed format or will be decompressed at load time." },
        };
        for (const Case& c : cases)
        {
            // A new capture for each case, so a warning from the case before cannot satisfy this
            // one.
            LogCapture log;
            scene.source->SetPitch(c.pitch);
            EXPECT_TRUE(log.ExpectMessage(c.warning, kLogTypeWarning));
            // The pitch is still 1 after each refused value, so the cases do not depend on their
            // order.
            EXPECT_EQ(1.0f, scene.source->GetPitch());
        }
        // The clip stays assigned while its load type changes, so the setter has to look at the
        // clip at the time of the call. The format is still Vorbis; decompressing at load is
        // enough to allow -1.
        clip->m_LoadType = kSampleClipDecompressOnLoad;
        scene.source->SetPitch(-1.0f);
        EXPECT_EQ(-1.0f, scene.source->GetPitch()) << "decompressed at load time";
    }

    TEST(AudioSource, TheRolloffOfEachModeAtADistance)
    {
        AudioSourceScene scene;
        AudioSource& source = *scene.source;
        struct Case
        {
            int32_t mode;
            float minimum;
            float maximum;
            float scale;
            float distance;
            float attenuation;
        };
        // Logarithmic: minimum / (minimum + scale * (distance - minimum)), so 1 / (1 + 3) = 0.25
        // at scale 1 and 1 / (1 + 6) at scale 2, with 1 inside the minimum. Linear: (10 - 2.5) /
        // 10 = 0.75, and 0 past the maximum. An empty linear range (5 to 5) gives 1 even at 40,
        // where a division would be by zero. The default custom curve is read at 5 / 10. An
        // unknown mode such as 9 does not attenuate.
        const Case cases[] = {
            { kRolloffLogarithmic, 1.0f, 500.0f, 1.0f, 4.0f, 0.25f },
            { kRolloffLogarithmic, 1.0f, 500.0f, 2.0f, 4.0f, 1.0f / 7.0f },
            { kRolloffLogarithmic, 1.0f, 500.0f, 1.0f, 0.5f, 1.0f },
            { kRolloffLinear, 5.0f, 5.0f, 1.0f, 40.0f, 1.0f },
            { kRolloffLinear, 0.0f, 10.0f, 1.0f, 2.5f, 0.75f },
            { kRolloffLinear, 0.0f, 10.0f, 1.0f, 20.0f, 0.0f },
            { kRolloffCustom, 1.0f, 10.0f, 1.0f, 5.0f, 0.5f },
            { 9, 1.0f, 10.0f, 1.0f, 5.0f, 1.0f },
        };
        for (const Case& c : cases)
        {
            // Reset comes first, so that it cannot undo the values of the case. No consistency
            // check follows, which is why equal minimum and maximum distances reach the function
            // as given.
            source.Reset();
            source.rolloffMode = c.mode;
            source.MinDistance = c.minimum;
            source.MaxDistance = c.maximum;
            scene.manager->m_RolloffScale = c.scale;
            EXPECT_FLOAT_EQ(c.attenuation, ComputeRolloffAttenuation(source, c.distance)) << c.mode << " at " << c.distance;
        }
    }

    // Stored as version 1 wrote it: the clip, two flags and a volume range
    // with a roll-off factor.
    struct VersionOneSource
    {
        static const char* GetTypeString() { return "AudioSource"; }
        // One function serves both the type tree generator and the writer, so the tree and the
        // bytes agree. The order of the calls is the stored layout, and changing a name, a type or
        // an Align changes both.
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            PPtr<GameObject> gameObject;
            transfer.Transfer(gameObject, "m_GameObject");
            uint8_t enabled = 1;
            transfer.Transfer(enabled, "m_Enabled");
            transfer.Align();
            PPtr<AudioClip> clip;
            transfer.Transfer(clip, "m_audioClip");
            bool playOnAwake = false;
            transfer.Transfer(playOnAwake, "m_PlayOnAwake");
            transfer.Align();
            float volume = 0.5f;
            // Above the limit of 3 on purpose, to show that values from old data are clamped too.
            float pitch = 4.0f;
            float minVolume = 0.1f;
            float maxVolume = 1.0f;
            float rolloff = 0.1f;
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloff, "m_RolloffFactor");
            bool loop = true;
            transfer.Transfer(loop, "Loop");
            transfer.Align();
        }
    };

    // Old data has no roll-off curve. The reader has to switch the source to the custom mode and
    // build the curve from the volume, its range and the factor.
    TEST(AudioSource, VersionOneDataBuildsItsRolloffCurveFromTheVolumeRange)
    {
        AudioSourceScene scene;
        VersionOneSource old;
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(old, "Base", "AudioSource");
        // The bytes come from the same object that the tree was generated from; the tree is what
        // tells the reader which old fields they hold.
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) { old.Transfer(writer); });
        AudioSource& source = *scene.source;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { source.SerializeSafeRead(reader); });
        source.CheckConsistency();
        EXPECT_EQ(kRolloffCustom, source.rolloffMode);
        EXPECT_TRUE(source.Loop);
        EXPECT_FALSE(source.m_PlayOnAwake);
        EXPECT_EQ(3.0f, source.m_Pitch) << "4 from the file, clamped";
        const AnimationCurve& curve = source.rolloffCustomCurve;
        // More than four keys, so that the last key examined below is not one of the first four.
        ASSERT_GT(curve.GetKeyCount(), 4);
        const float times[] = { 0.0f, 0.1f, 0.2f, 0.4f };
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(times[i], curve.GetKey(i).time);
        // The old record stores no maximum distance, so the curve ends at the one the source
        // itself has.
        EXPECT_FLOAT_EQ(source.MaxDistance, curve.GetKey(curve.GetKeyCount() - 1).time);
        // 0.5 / ((400 - 1) * 0.1 + 1) stays above the floor of 0.1 at 400,
        // and the floor holds at the far end.
        const float far = 0.5f / (399.0f * 0.1f + 1.0f);
        // 0.5 / 40.9 is about 0.012, so the expected value is the floor of 0.1.
        EXPECT_FLOAT_EQ(std::max(0.1f, far), curve.GetKey(curve.GetKeyCount() - 1).value);
        // At distance 0 the denominator is (0 - 1) * 0.1 + 1 = 0.9. The result, about 0.556, is
        // louder than the stored volume but still under the maximum of 1.
        EXPECT_FLOAT_EQ(0.5f / 0.9f, curve.GetKey(0).value);
    }

    // In version 2 the custom curve's key times are distances; reading divides them by the maximum
    // distance, so 50 of 100 becomes 0.5.
    TEST(AudioSource, VersionTwoCurvesRunOverDistanceOverMaxDistance)
    {
        AudioSourceScene scene;
        AudioSource& written = *scene.source;
        const Keyframe keys[] = { Keyframe(0.0f, 1.0f), Keyframe(50.0f, 0.0f) };
        written.rolloffCustomCurve.Assign(keys, keys + 2);
        written.MaxDistance = 100.0f;
        TypeTree tree;
        GenerateTypeTree(written, tree, 0);
        // The tree and bytes have the current layout; only the version number is set back, which
        // is what makes the reader convert the times. The cast is needed because the tree hands
        // out its nodes as const.
        const_cast<TypeTreeNode&>(tree.Root().GetNode()).m_Version = 2;
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(written, buffer, 0);
        // A second source takes the data, so the keys checked below come from reading and not from
        // the assignment above.
        AudioSource* read = scene.objects.Make<AudioSource>();
        SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        ASSERT_EQ(2, read->rolloffCustomCurve.GetKeyCount());
        EXPECT_FLOAT_EQ(0.5f, read->rolloffCustomCurve.GetKey(1).time);
    }

    TEST(AudioSource, PlayingAPausedChannelResumesItAndAnotherClipStopsEveryChannel)
    {
        AudioSourceScene scene;
        scene.Activate(*scene.sourceObject);
        ScopedClip first;
        ScopedClip second;
        scene.MakeClip(first);
        scene.MakeClip(second);
        AudioSource& source = *scene.source;
        source.SetAudioClip(first.clip);
        source.Play();
        // Play only schedules the start. The update starts the channel, so the state is checked
        // after it.
        scene.Update();
        ASSERT_TRUE(source.IsPlaying());
        SoundChannelInstance* main = source.GetMainChannel().GetInstance();
        ASSERT_NE(nullptr, main);
        source.Pause();
        EXPECT_FALSE(source.IsPlaying());
        source.Play();
        // No update runs between Play and this check: resuming takes effect within the call and
        // keeps the channel instance.
        EXPECT_EQ(main, source.GetMainChannel().GetInstance()) << "resumed, not restarted";
        EXPECT_TRUE(source.IsPlaying());
        // The one-shot gets a channel of its own beside the main one, so both kinds are there when
        // the clip changes.
        source.PlayOneShot(*second.clip, 0.5f);
        ASSERT_EQ(1u, source.GetOneShots().GetCount());
        source.SetAudioClip(first.clip);
        EXPECT_EQ(main, source.GetMainChannel().GetInstance()) << "the same clip keeps playing";
        source.SetAudioClip(second.clip);
        EXPECT_TRUE(source.GetMainChannel().IsNull());
        EXPECT_EQ(0u, source.GetOneShots().GetCount()) << "one-shots stop too";
        // One start of the main channel and one one-shot make 2. Resuming the paused channel and
        // setting the same clip again count as no new play.
        EXPECT_EQ(2, first->m_PlayCount + second->m_PlayCount);
    }

    // The two reasons for playing nothing are told apart: an inactive object gives a warning, a
    // missing clip gives none.
    TEST(AudioSource, WhatASourceWithoutSoundOrOnAnInactiveObjectPlays)
    {
        AudioSourceScene scene;
        {
            // The block ends this capture before the second one begins, so the expected warning is
            // not among the messages that must be empty below.
            LogCapture log;
            scene.source->Play();
            EXPECT_TRUE(log.ExpectMessage("Can not play a disabled audio source", kLogTypeWarning));
        }
        scene.Activate(*scene.sourceObject);
        LogCapture log;
        scene.source->Play();
        scene.Update();
        EXPECT_FALSE(scene.source->IsPlaying());
        EXPECT_TRUE(scene.source->GetMainChannel().IsNull());
        EXPECT_TRUE(log.GetMessages().empty()) << "no clip and no filter: nothing, silently";
    }

    // The listener flag chooses the master group above the wet group. The effects flag decides
    // where the dry group hangs: under the wet group, or beside it when effects are bypassed.
    TEST(AudioSource, TheChannelGroupsHangUnderTheMasterGroupTheBypassFlagsChoose)
    {
        AudioSourceScene scene;
        scene.Activate(*scene.sourceObject);
        AudioSource& source = *scene.source;
        struct Case
        {
            bool bypassEffects;
            bool bypassListenerEffects;
            AudioKit::ChannelGroup* (AudioManager::*target)() const;
        };
        const Case cases[] = {
            { false, false, &AudioManager::GetChannelGroup_FX_UseVolume },
            { false, true, &AudioManager::GetChannelGroup_NoFX_UseVolume },
            { true, false, &AudioManager::GetChannelGroup_FX_UseVolume },
        };
        for (const Case& c : cases)
        {
            source.BypassEffects = c.bypassEffects;
            source.BypassListenerEffects = c.bypassListenerEffects;
            // The same source goes through the cases in turn, so this call must also move groups
            // that an earlier case placed under another parent.
            source.EnsureChannelGroups();
            AudioKit::ChannelGroup* wetParent = nullptr;
            AudioKit::ChannelGroup* dryParent = nullptr;
            ASSERT_NE(nullptr, source.GetWetGroup());
            source.GetWetGroup()->getParentGroup(&wetParent);
            source.GetDryGroup()->getParentGroup(&dryParent);
            EXPECT_EQ(((*scene.manager).*c.target)(), wetParent);
            // With effects bypassed the dry group shares the wet group's parent, so what plays
            // through it does not pass the wet group.
            EXPECT_EQ(c.bypassEffects ? wetParent : source.GetWetGroup(), dryParent);
        }
    }

    TEST(AudioSource, AListenerPausedForASecondDelaysAScheduledStartByThatSecondsTicks)
    {
        AudioSourceScene scene;
        AudioSource& source = scene.ActivateWithClip();
        // A pause that begins at tick 0 counts nothing.
        scene.manager.Mix(1);
        source.Play(10.0);
        scene.Update();
        ASSERT_TRUE(source.HasScheduledStart());
        unsigned int high = 0;
        unsigned int low = 0;
        SoundChannelInstance* channel = source.GetMainChannel().GetInstance();
        ASSERT_NE(nullptr, channel);
        channel->getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &high, &low);
        // 10 seconds at 48000 ticks each. One block has already been mixed and is not added, so
        // the time given to Play is a point on the audio clock and not a delay from now.
        EXPECT_EQ(480000u, low);
        scene.manager->SetListenerPaused(true);
        // 46 blocks and 1 more make 47 * 1024 = 48128 ticks, just over a second. The start is
        // expected at 480000 + 48128 = 528128.
        scene.manager.Mix(46);
        scene.manager.Mix(1);
        scene.manager->SetListenerPaused(false);
        // Read again without an update in between: ending the pause is itself what shifts the
        // start.
        channel->getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &high, &low);
        EXPECT_EQ(480000u + 47u * 1024u, low) << "shifted by the ticks spent paused";
    }

    TEST(AudioSource, TheSpatialBlendCurveAndTheReverbSendFollowDistance)
    {
        AudioSourceScene scene;
        AudioSource& source = scene.ActivateWithClip();
        // Makes the distance of 5 set below exactly half way, so the curves are read at time 0.5.
        source.MaxDistance = 10.0f;
        SoundChannelInstance* channel = scene.PlayNow();
        ASSERT_NE(nullptr, channel);
        scene.sourceObject->FindTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
        struct Case
        {
            float mix;
            int room;
        };
        // Below 1 the mix becomes a level in hundredths of a decibel: 2000 * log10(0.5) is about
        // -602. A mix of 0 has no finite logarithm and takes the floor of -10000. Above 1 the
        // level climbs to a ceiling of 1000, which 1.25 and 2 both reach, while 1.05 is still on
        // the way.
        const Case rooms[] = { { 0.5f, -602 }, { 1.25f, 1000 }, { 2.0f, 1000 }, { 1.05f, 499 }, { 0.0f, -10000 } };
        for (const Case& c : rooms)
        {
            // A single key gives the same mix at every distance, so the position of the source
            // does not affect these cases.
            const Keyframe key(0.0f, c.mix);
            source.reverbZoneMixCustomCurve.Assign(&key, &key + 1);
            source.UpdateChannels();
            EXPECT_EQ(c.room, channel->GetParameters().reverb.Room) << c.mix;
        }
        source.SetSpatialBlend(0.5f);
        source.UpdateChannels();
        EXPECT_EQ(0.5f, channel->GetParameters().panLevel) << "one key holds at any distance";
        const Keyframe keys[] = { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) };
        source.panLevelCustomCurve.Assign(keys, keys + 2);
        source.UpdateChannels();
        EXPECT_NEAR(0.5f, channel->GetParameters().panLevel, 1e-5f) << "5 of 10 units away";
    }

    TEST(AudioSource, ASourceMovingAwayGetsTheEnginesDopplerPitch)
    {
        // Declared before the scene and the time manager, so it is destroyed after both.
        ManualClock clock;
        AudioSourceScene scene;
        ScopedTimeManager time;
        StartClockAndFixedSteps(clock, *time);
        AudioSource& source = scene.ActivateWithClip();
        source.SetSpatialBlend(1.0f);
        Transform& transform = *scene.sourceObject->FindTransform();
        // Placed before playing, so that the first update already sees the source here and the
        // later move is measured from 10, not from the origin.
        transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        SoundChannelInstance* channel = scene.PlayNow();
        ASSERT_NE(nullptr, channel);
        // 34 units a second away from the listener.
        transform.SetPosition(Vector3f(10.0f + 34.0f / time->GetInvDeltaTime(), 0.0f, 0.0f));
        // The move covers one frame's share of 34 units: at 50 frames a second it would be 0.68.
        // The refresh turns it back into a speed, and moving away lowers the pitch. With sound at
        // 340 units a second, 1 - 34 / 340 gives the 0.9.
        source.UpdateChannels();
        EXPECT_FLOAT_EQ(0.9f, channel->m_DopplerPitch);
    }
}

namespace
{
    TEST(AudioSource, AVideoTrackPlaysTheFramesInItsRingThenSilence)
    {
        // The capacity is in bytes: one second of float samples, rounded up to a power of two. 2 *
        // 48000 * 4 = 384000 becomes 524288, and 8000 * 4 = 32000 becomes 32768. No channels means
        // no ring.
        EXPECT_EQ(524288u, VideoAudioRingCapacity(2, 48000));
        EXPECT_EQ(32768u, VideoAudioRingCapacity(1, 8000));
        EXPECT_EQ(0u, VideoAudioRingCapacity(0, 8000));
        AudioSourceScene scene;
        scene.Activate(*scene.sourceObject);
        VideoAudioTrack* track = scene.source->CreateVideoAudioOutput(1, 48000);
        ASSERT_NE(nullptr, track);
        // The track has its channel as soon as it is created; the test never calls Play.
        EXPECT_FALSE(track->channel.IsNull());
        scene.Update();
        for (float sample : scene.manager.Mix(1))
            ASSERT_EQ(0.0f, sample) << "an empty ring is silent";
        // 100 frames written the way the video player writes them.
        float* ring = reinterpret_cast<float*>(track->sampleData);
        for (int i = 0; i < 100; ++i)
            ring[i] = 0.5f;
        // The counter is in bytes: 100 mono frames of 4 bytes. It moves after the samples are
        // written, because the mixer takes whatever lies below it as ready.
        track->writeCounter.fetch_add(400);
        const std::vector<float> mixed = scene.manager.Mix(1);
        // The mix is interleaved stereo, so frame f has its first channel at index 2 * f. Only
        // that channel is checked.
        for (size_t frame = 0; frame < mixed.size() / 2; ++frame)
        {
            if (frame < 100)
                EXPECT_GT(mixed[frame * 2], 0.0f) << frame;
            else
                ASSERT_EQ(0.0f, mixed[frame * 2]) << frame;
        }
        // Only real data moves the read counter. Neither the first mix of the empty ring nor the
        // silent rest of this one added to it.
        EXPECT_EQ(400u, track->readCounter.load());
    }
}

namespace
{
    // Runs when an instance of the effect is created and installs the attenuation callback. The
    // callback ignores the distance and answers 0.25, a value easy to recognise in the checks
    // below.
    int SpatializerCreate(AudioEffectState* state)
    {
        state->spatializerData->distanceAttenuation = [](AudioEffectState*, float, float, float* attenuation) {
            *attenuation = 0.25f;
            return 0;
        };
        return 0;
    }

    // The report function takes no context argument, so the definition has to reach it through
    // this variable.
    AudioEffectDefinition* s_Spatializer = nullptr;

    // Hands out the address of the single pointer as an array of one and returns its length.
    int ReportSpatializer(AudioEffectDefinition*** definitions)
    {
        *definitions = &s_Spatializer;
        return 1;
    }

    TEST(AudioSource, ASpatializedSourceTakesItsAttenuationFromThePluginAndNotFromTheKit)
    {
        AudioEffectDefinition definition{};
        definition.structSize = kAudioEffectDefinitionSize;
        definition.parameterStructSize = kAudioEffectParameterDefinitionSize;
        definition.flags = kAudioEffectIsSpatializer;
        // The definition starts zeroed and the last byte is left alone, so the name stays
        // terminated even if it were cut.
        std::strncpy(definition.name, "Spatial", sizeof(definition.name) - 1);
        definition.create = SpatializerCreate;
        s_Spatializer = &definition;
        const StaticNativePlugin plugin{ "InProcess", ReportSpatializer };
        const StaticNativePluginTable saved = GetStaticNativePluginTable();
        GetStaticNativePluginTable() = StaticNativePluginTable{ &plugin, 1 };
        {
            // The scene has a block of its own, so it is destroyed before the plugin table is put
            // back and while the definition still exists.
            AudioSourceScene scene;
            AudioSource& source = scene.ActivateWithClip();
            source.SetSpatialBlend(1.0f);
            SoundChannelInstance* channel = scene.PlayNow();
            ASSERT_NE(nullptr, channel);
            {
                LogCapture log;
                scene.manager->m_SpatializerPlugin = "Missing";
                source.SetSpatialize(true);
                EXPECT_TRUE(log.ExpectMessage("Audio source failed to initialize audio spatializer. An audio spatializer is specified in the audio project settings, but "
                                              "the associated plugin was not found or initialized properly. Please make sure that the selected spatializer is "
                                              "compatible with the target.",
                    kLogTypeWarning));
                // Switched off again, so that the next call is a real change from off to on and
                // looks up the new plugin name.
                source.SetSpatialize(false);
            }
            scene.manager->m_SpatializerPlugin = "Spatial";
            source.SetSpatialize(true);
            ASSERT_NE(nullptr, source.GetSpatializerDSP());
            source.UpdateChannels();
            // The kit would otherwise apply its own roll-off on top of the plugin's, attenuating
            // the source twice.
            EXPECT_EQ(1.0f, RolloffCallback(channel->GetKitChannel(), 3.0f)) << "the kit attenuates nothing";
            EXPECT_EQ(0.25f, ComputeSourceAttenuation(source));
            EXPECT_FLOAT_EQ(0.25f, channel->m_Volume) << "the plugin's attenuation at full spatial blend";
            EXPECT_EQ(0.0f, channel->GetParameters().panLevel) << "the spatializer pans";
            source.SetSpatialize(false);
            // Switching off takes the effect away within the call, with no update needed.
            EXPECT_EQ(nullptr, source.GetSpatializerDSP());
        }
        GetStaticNativePluginTable() = saved;
        // The definition is a local of this test, so the pointer must not outlive it.
        s_Spatializer = nullptr;
    }
}
