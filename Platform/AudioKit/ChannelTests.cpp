/*
 * Plays short in-memory sounds and generator units on a hand-stepped system and checks channels to
 * the frame: rate, delays, virtual voices, looping, reverse play, 3D panning and routing through
 * groups. Mix() renders blocks and update() delivers the callbacks for what happened in them, so
 * tests mix first, look at the samples, then update and look at the events. Events and Rolloff
 * keep their state in statics, since callbacks are plain functions; a test that reads Events has
 * to call Events::Reset() first. Nothing renders between Mix() calls, so settings made after
 * Play() still apply from the first frame.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitTestSupport.h"

namespace
{
    using namespace AudioKit;

    constexpr size_t kBlock = 1024;

    // A mono 48 kHz PCM16 sample of the given values.
    Sound* MakeSample(ScopedSystem& system, const std::vector<int16_t>& samples, Mode mode = MODE_DEFAULT)
    {
        // The bytes sit in a local vector that is gone when this returns, so the tests rely on a
        // MODE_OPENMEMORY sound not reading the caller's buffer later.
        const std::vector<unsigned char> wav = MakeWav({}, PCM16Bytes(samples));
        CreateSoundExInfo info = MemoryInfo(wav.size());
        Sound* sound = nullptr;
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. If creation fails, the test goes on with whatever sound holds.
        EXPECT_EQ(OK, system->createSound(reinterpret_cast<const char*>(wav.data()), MODE_OPENMEMORY | mode, &info, &sound));
        return sound;
    }

    // The first and one past the last frame whose left sample is not 0.
    std::pair<size_t, size_t> SoundingFrames(const std::vector<float>& stereo)
    {
        const std::vector<float> left = LeftChannel(stereo);
        // Silence leaves first at the frame count and last at 0, so an all-zero mix can't pass for
        // a valid range.
        size_t first = left.size(), last = 0;
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != 0.0f)
            {
                first = std::min(first, i);
                last = i + 1;
            }
        return { first, last };
    }

    // What the callbacks saw: their types and whether update() or stop()
    // was running on the calling thread.
    struct Events
    {
        // In order of arrival. Entries from earlier tests stay until Reset().
        static inline std::vector<std::pair<Channel*, ChannelCallbackType>> seen;
        static inline bool inKitCall = false;
        // Sticky: one callback outside a marked call, or on another thread, keeps it false until
        // Reset().
        static inline bool allInKitCall = true;
        static inline std::thread::id thread;
        static Result Callback(Channel* channel, ChannelCallbackType type, void*, void*)
        {
            seen.emplace_back(channel, type);
            allInKitCall = allInKitCall && inKitCall && std::this_thread::get_id() == thread;
            return OK;
        }
        // Also records the calling thread as the one callbacks must run on. It leaves inKitCall
        // alone, which is lowered again after each marked call.
        static void Reset()
        {
            seen.clear();
            allInKitCall = true;
            thread = std::this_thread::get_id();
        }
        // Raises the flag just for the duration of update(), so a callback that fires during Mix()
        // or playSound is caught as out of place.
        static void Update(ScopedSystem& system)
        {
            inKitCall = true;
            EXPECT_EQ(OK, system->update());
            inKitCall = false;
        }
    };

    // The callback is attached once playSound has returned, so an event raised inside that call
    // isn't recorded. Returns null when playing fails without setting the channel.
    Channel* Play(ScopedSystem& system, Sound* sound, bool paused = false)
    {
        Channel* channel = nullptr;
        EXPECT_EQ(OK, system->playSound(CHANNEL_FREE, sound, paused, &channel));
        if (channel != nullptr)
            channel->setCallback(Events::Callback);
        return channel;
    }

    TEST(ChannelTest, ASecondPlayedAtTwiceItsRateEndsAfterHalfASecondAndItsEndRunsInsideUpdate)
    {
        Events::Reset();
        ScopedSystem system;
        Sound* sound = MakeSample(system, std::vector<int16_t>(48000, 16384));
        Channel* channel = Play(system, sound);
        ASSERT_NE(nullptr, channel);
        // 48000 frames at twice their rate last 24000 output frames. The 30 blocks mixed below are
        // 30720 frames, enough to hold the end.
        EXPECT_EQ(OK, channel->setFrequency(96000.0f));
        const std::vector<float> out = system.Mix(30);
        const auto [first, last] = SoundingFrames(out);
        EXPECT_EQ(0u, first);
        // The end may be off by up to one block; the delay test below is the one that demands the
        // exact frame.
        EXPECT_NEAR(24000.0, double(last), double(kBlock));
        // 16384 / 32768 = 0.5, times the gain a mono sound gets in each speaker when panned to the
        // centre.
        EXPECT_FLOAT_EQ(0.5f * kCentreGain, LeftChannel(out)[100]);
        EXPECT_TRUE(Events::seen.empty()) << "callbacks wait for update()";
        bool playing = false;
        // The sound has run out, but the handle stays valid until update() has delivered the end;
        // the same call fails afterwards.
        EXPECT_EQ(OK, channel->isPlaying(&playing));
        Events::Update(system);
        ASSERT_EQ(1u, Events::seen.size());
        EXPECT_EQ(CHANNEL_CALLBACKTYPE_END, Events::seen[0].second);
        EXPECT_TRUE(Events::allInKitCall);
        EXPECT_EQ(ERR_INVALID_HANDLE, channel->isPlaying(&playing));
        EXPECT_EQ(ERR_INVALID_HANDLE, channel->setVolume(1.0f));

        // A stopped channel's end runs inside stop.
        Channel* stopped = Play(system, sound);
        // Reset comes after Play, so that just the events of stop() are counted. The flag is
        // raised by hand because Events::Update covers update() alone.
        Events::Reset();
        Events::inKitCall = true;
        EXPECT_EQ(OK, stopped->stop());
        Events::inKitCall = false;
        ASSERT_EQ(1u, Events::seen.size());
        EXPECT_TRUE(Events::allInKitCall);
        EXPECT_EQ(ERR_INVALID_HANDLE, stopped->stop());
    }

    TEST(ChannelTest, DelaysStartEndAndPauseAtTheirTicksToTheFrame)
    {
        // None of the offsets is a multiple of 1024, so rounding to a block would show: 24000 is
        // frame 448 of block 23, 10000 is frame 784 of block 9 and 5000 is frame 904 of block 4.
        const struct
        {
            const char* name;
            DelayType type;
            uint64_t after; // ticks after now
            size_t first;
            // 30 * kBlock means still sounding when the mix stops.
            size_t last;
            bool ends;
            bool paused;
        } cases[] = {
            { "start", DELAYTYPE_DSPCLOCK_START, 24000, 24000, 30 * kBlock, false, false },
            { "end", DELAYTYPE_DSPCLOCK_END, 10000, 0, 10000, true, false },
            { "pause", DELAYTYPE_DSPCLOCK_PAUSE, 5000, 0, 5000, false, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Events::Reset();
            ScopedSystem system;
            // 96000 frames outlast the 30720 mixed, so a sound that stops does so because of its
            // delay.
            Sound* sound = MakeSample(system, std::vector<int16_t>(96000, 8192));
            // Moves the clock on first, so that a delay wrongly taken as relative to the channel's
            // start would give other frames.
            system.Mix(3);
            const uint64_t tick = DSPClock(system) + c.after;
            Channel* channel = Play(system, sound);
            ASSERT_NE(nullptr, channel);
            // The 64-bit tick is passed as its high and low 32-bit halves.
            EXPECT_EQ(OK, channel->setDelay(c.type, unsigned(tick >> 32), unsigned(tick)));
            const auto [first, last] = SoundingFrames(system.Mix(30));
            EXPECT_EQ(c.first, first);
            EXPECT_EQ(c.last, last);
            Events::Update(system);
            // Reaching the end tick finishes the channel and raises one event; pausing raises none
            // and keeps the channel alive.
            EXPECT_EQ(c.ends ? 1u : 0u, Events::seen.size());
            bool paused = false;
            // An ended channel's handle is refused after update(), so the paused state is asked
            // for in the other cases only.
            if (!c.ends)
            {
                EXPECT_EQ(OK, channel->getPaused(&paused));
                EXPECT_EQ(c.paused, paused);
            }
        }

        // A start already past starts at once.
        ScopedSystem system;
        Sound* sound = MakeSample(system, std::vector<int16_t>(4800, 8192));
        system.Mix(2);
        Channel* channel = Play(system, sound);
        // Two blocks, 2048 frames, have been mixed, so tick 5 is behind the clock.
        EXPECT_EQ(OK, channel->setDelay(DELAYTYPE_DSPCLOCK_START, 0, 5));
        EXPECT_EQ(0u, SoundingFrames(system.Mix(1)).first);
    }

    TEST(ChannelTest, BeyondTheRealVoicesTheLeastImportantPlaysVirtuallyAndBeyondTheVirtualOnesNoneStarts)
    {
        Events::Reset();
        // Room for 512 channels, of which 32 are really mixed.
        ScopedSystem system(OUTPUTTYPE_MANUALSTEP, SPEAKERMODE_STEREO, 0, 512, 32);
        Sound* sound = MakeSample(system, std::vector<int16_t>(48000, 8192));
        // 32 muted channels outrank one that is heard: the heard one is
        // virtual, so nothing sounds.
        std::vector<Channel*> loud;
        for (int i = 0; i < 32; ++i)
        {
            loud.push_back(Play(system, sound));
            loud.back()->setMute(true);
        }
        Channel* quiet = Play(system, sound);
        ASSERT_NE(nullptr, quiet);
        // A higher number means less important. The muted channels keep the default priority and
        // so hold all 32 real voices.
        EXPECT_EQ(OK, quiet->setPriority(200));
        const std::vector<float> out = system.Mix(4);
        // Every float must be exactly 0: were quiet mixed, its 8192 / 32768 = 0.25 would show.
        EXPECT_EQ(out.size(), size_t(std::count(out.begin(), out.end(), 0.0f)));
        bool isVirtual = false;
        EXPECT_EQ(OK, quiet->isVirtual(&isVirtual));
        EXPECT_TRUE(isVirtual);
        EXPECT_EQ(OK, loud[5]->isVirtual(&isVirtual));
        EXPECT_FALSE(isVirtual);
        unsigned int position = 0;
        EXPECT_EQ(OK, quiet->getPosition(&position, TIMEUNIT_PCM));
        EXPECT_EQ(4 * kBlock, position) << "a virtual channel's position advances";
        Events::Update(system);
        // Only the channel that changed state reports. The 32 real ones raise nothing.
        ASSERT_EQ(1u, Events::seen.size());
        EXPECT_EQ(quiet, Events::seen[0].first);
        EXPECT_EQ(CHANNEL_CALLBACKTYPE_VIRTUALVOICE, Events::seen[0].second);

        // One real channel ends: the virtual one is heard from the next block.
        Events::Reset();
        // Without its callback, the end of loud[0] stays out of the events, and the one counted
        // below is quiet turning real.
        loud[0]->setCallback(nullptr);
        loud[0]->stop();
        // Index 2 * 100 is the left sample of frame 100, in the first block after the stop.
        EXPECT_NE(0.0f, system.Mix(1)[2 * 100]);
        Events::Update(system);
        ASSERT_EQ(1u, Events::seen.size());
        EXPECT_EQ(OK, quiet->isVirtual(&isVirtual));
        EXPECT_FALSE(isVirtual);
        // The ranking holds still from block to block.
        system.Mix(3);
        // Still one event: a voice that swapped between real and virtual in these blocks would add
        // more.
        Events::Update(system);
        EXPECT_EQ(1u, Events::seen.size());

        int playing = 0;
        EXPECT_EQ(OK, system->getChannelsPlaying(&playing));
        // The count includes the virtual channel. 31 muted ones and quiet are left, so 480 paused
        // channels fill the 512; paused channels take up room too.
        for (int i = playing; i < 512; ++i)
            Play(system, sound, true);
        Channel* beyond = nullptr;
        EXPECT_EQ(ERR_CHANNEL_ALLOC, system->playSound(CHANNEL_FREE, sound, true, &beyond));
        EXPECT_EQ(nullptr, beyond);
    }

    TEST(ChannelTest, LoopPointsRepeatExactlyTheirFramesAndLoopOffStopsAtTheEnd)
    {
        // Values run from 1 to 3000, so each frame can be told from the others and none is
        // mistaken for silence.
        std::vector<int16_t> samples(3000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(i + 1);
        for (bool loop : { true, false })
        {
            SCOPED_TRACE(loop ? "loop normal" : "loop off");
            ScopedSystem system;
            Sound* sound = MakeSample(system, samples, loop ? MODE_LOOP_NORMAL : MODE_LOOP_OFF);
            // The end point is played too: 1000 to 2000 is a loop of 1001 frames.
            ASSERT_EQ(OK, sound->setLoopPoints(1000, TIMEUNIT_PCM, 2000, TIMEUNIT_PCM));
            Channel* channel = Play(system, sound);
            const std::vector<float> left = LeftChannel(system.Mix(6));
            std::vector<float> expected;
            // Models the expected source frame. With the loop on, output frame 2000 plays source
            // 2000, frame 2001 plays source 1000 and frame 3002 plays source 1000 again. With it
            // off, the loop points are ignored and frames from 3000 on are 0.
            for (size_t frame = 0, source = 0; expected.size() < left.size(); ++frame)
            {
                expected.push_back(source < samples.size() ? float(samples[source]) / 32768.0f * kCentreGain : 0.0f);
                ++source;
                if (loop && source == 2001)
                    source = 1000;
            }
            // ASSERT stops at the first wrong frame, as one slip would make all the following ones
            // fail.
            for (size_t i = 0; i < left.size(); ++i)
                ASSERT_NEAR(expected[i], left[i], 1e-7) << "frame " << i;
            bool playing = false;
            EXPECT_EQ(OK, channel->isPlaying(&playing));
            system->update();
            // The unlooped channel ended during the mix, but its handle is refused only after
            // update().
            EXPECT_EQ(loop ? OK : ERR_INVALID_HANDLE, channel->isPlaying(&playing));
        }
    }

    TEST(ChannelTest, ANegativeFrequencyPlaysASampleBackwardsAndIsRefusedForOtherLoadModes)
    {
        // 3 * i + 1 gives 1 to 5998, never 0, and neighbouring frames differ by 3.
        std::vector<int16_t> samples(2000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(3 * i + 1);
        ScopedSystem system;
        Sound* sound = MakeSample(system, samples);
        // Started paused, because a backwards play has to be put on the last frame first; from
        // frame 0 it would have nothing left to play.
        Channel* channel = Play(system, sound, true);
        EXPECT_EQ(OK, channel->setPosition(1999, TIMEUNIT_PCM));
        EXPECT_EQ(OK, channel->setFrequency(-48000.0f));
        EXPECT_EQ(OK, channel->setPaused(false));
        const std::vector<float> left = LeftChannel(system.Mix(2));
        // Output frame 0 is source 1999 (5998) and output frame 1999 is source 0 (1).
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(float(samples[1999 - i]) / 32768.0f * kCentreGain, left[i], 1e-7) << i;
        EXPECT_EQ(0.0f, left[2001]);
        for (Mode mode : { MODE_CREATECOMPRESSEDSAMPLE, MODE_CREATESTREAM })
        {
            Sound* other = MakeSample(system, samples, mode);
            ASSERT_NE(nullptr, other);
            Channel* played = nullptr;
            ASSERT_EQ(OK, PlayWhenReady(system, other, true, &played));
            EXPECT_EQ(ERR_INVALID_PARAM, played->setFrequency(-48000.0f)) << mode;
            // The refusal leaves the channel usable: a positive rate is accepted right after it.
            EXPECT_EQ(OK, played->setFrequency(24000.0f));
        }
    }

    struct Rolloff
    {
        // Returned whatever the distance, so the expected gain depends on the table and not on a
        // rolloff curve.
        static inline float answer = 1.0f;
        static float Callback(Channel*, float) { return answer; }
    };

    TEST(ChannelTest, ThreeDChannelsPanTowardTheirSourceAndTakeTheRolloffCallbacksGain)
    {
        // Both rows have the callback answer 0.25. At pan level 0 it must have no effect, hence
        // the gain of 1.0.
        const struct
        {
            const char* name;
            float panLevel;
            float attenuation;
            bool rightLouder;
            float gain; // of the left and right together, power summed
        } cases[] = {
            { "3D", 1.0f, 0.25f, true, 0.25f },
            { "2D", 0.0f, 0.25f, false, 1.0f },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            ScopedSystem system;
            Rolloff::answer = c.attenuation;
            EXPECT_EQ(OK, system->set3DRolloffCallback(Rolloff::Callback));
            // The listener looks along +z with +y up, so a source at x = 5, z = 2 is mostly to its
            // right.
            const Vector3 origin{ 0, 0, 0 }, forward{ 0, 0, 1 }, up{ 0, 1, 0 }, right{ 5, 0, 2 };
            EXPECT_EQ(OK, system->set3DListenerAttributes(0, &origin, nullptr, &forward, &up));
            Sound* sound = MakeSample(system, std::vector<int16_t>(48000, 16384), MODE_3D);
            Channel* channel = Play(system, sound, true);
            EXPECT_EQ(OK, channel->set3DAttributes(&right, nullptr));
            EXPECT_EQ(OK, channel->set3DPanLevel(c.panLevel));
            // Position and pan level are set and taken in by update() while the channel is paused,
            // so it starts from its final place.
            system->update();
            EXPECT_EQ(OK, channel->setPaused(false));
            const std::vector<float> out = system.Mix(2);
            // Frame 1500 lies in the second block.
            const float l = out[2 * 1500], r = out[2 * 1500 + 1];
            EXPECT_EQ(c.rightLouder, r > l * 1.5f) << l << " " << r;
            if (!c.rightLouder)
            {
                EXPECT_FLOAT_EQ(l, r);
            }
            // Panning shares power between the speakers, so the squares are summed: 0.5 × 0.25 =
            // 0.125 in 3D. In 2D, two equal sides of about 0.354 make 0.5.
            EXPECT_NEAR(0.5f * c.gain, std::sqrt(l * l + r * r), 1e-6);
        }
    }

    TEST(ChannelTest, APlayedUnitSoundsThroughItsChannelsVolumeAndGroup)
    {
        ScopedSystem system;
        TestUnitState state;
        state.value = 0.5f;
        DSPDescription description = TestDescription("constant", GenerateRead, &state);
        // As a stereo source the unit reaches both speakers at full level, without the centre gain
        // of the mono sounds above.
        description.channels = 2;
        DSP* unit = nullptr;
        ASSERT_EQ(OK, system->createDSP(&description, &unit));
        ChannelGroup* group = nullptr;
        ASSERT_EQ(OK, system->createChannelGroup("music", &group));
        ASSERT_EQ(OK, group->setVolume(0.5f));
        Channel* channel = nullptr;
        // Paused until its group and volume are set, so the first block heard has both.
        ASSERT_EQ(OK, system->playDSP(CHANNEL_FREE, unit, true, &channel));
        EXPECT_EQ(OK, channel->setChannelGroup(group));
        EXPECT_EQ(OK, channel->setVolume(0.5f));
        EXPECT_EQ(OK, channel->setPaused(false));
        int count = 0;
        EXPECT_EQ(OK, group->getNumChannels(&count));
        EXPECT_EQ(1, count);
        const std::vector<float> out = system.Mix(1);
        // 0.5 from the unit × 0.5 channel volume × 0.5 group volume.
        EXPECT_FLOAT_EQ(0.125f, out[0]);
        EXPECT_FLOAT_EQ(0.125f, out[1]);
        // Releasing the unit ends its channel; releasing the group moves its
        // channels to the master.
        EXPECT_EQ(OK, group->release());
        // With the group's volume gone, 0.5 × 0.5 remains. The index falls in the second of the
        // two blocks.
        EXPECT_FLOAT_EQ(0.25f, system.Mix(2)[2 * kBlock + 10]);
        EXPECT_EQ(OK, unit->release());
        bool playing = false;
        // No update() is needed here: releasing the unit invalidates the handle at once, unlike a
        // sound that runs out.
        EXPECT_EQ(ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    }
}
