// The audio script API as script code calls it: a source's play, delay,
// one-shots and pitch guards; clips made by code with their readers; the
// configuration event; calls no native registers.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Audio/AudioSourceTestSupport.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/LegacyClipData.h"
#include "Runtime/Audio/mixer/AudioMixerTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Audio/AudioSettings.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Tests/Support/LogSink.h"

namespace
{
    namespace TE = TarvoEngine;

    // Another test binary may have registered them already.
    void EnsureAudioBindings()
    {
        // A function-local static is initialised once per process, so the registration runs for
        // the first test only. The comma expression turns the void call into a value.
        static const bool s_Done = (RegisterAudioBindings(), true);
        (void)s_Done;
    }

    // Goes from the script's reference through its wrapper to the engine object, so that a test
    // can compare or inspect engine state that scripts cannot see.
    AudioClip* NativeOf(const Ref<TE::AudioClip>& clip)
    {
        return static_cast<AudioClip*>(Scripting::GetWrapperNativePtr(ToScriptingObject(clip.GetObject())));
    }

    // The opposite way: takes the wrapper of an engine object and casts it to the script type T
    // the test wants to call.
    template<class T>
    Ref<T> ScriptOf(Object* object)
    {
        return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object))));
    }

    class AudioScriptApiTest : public testing::Test
    {
    protected:
        // Runs before each test body, so the calls are registered by the time a script method
        // needs one.
        void SetUp() override { EnsureAudioBindings(); }

        // The scene's source, active with a loaded clip, as scripts see it.
        Ref<TE::AudioSource> ScriptSource()
        {
            m_Scene.ActivateWithClip();
            return ScriptOf<TE::AudioSource>(m_Scene.source);
        }

        // Reads the channel's start time on the mixer clock, joined from two 32-bit halves.
        // Without a channel it returns the largest 64-bit value, so that a missing channel cannot
        // pass for a start delay of 0.
        uint64_t StartDelayTicks()
        {
            unsigned int high = 0;
            unsigned int low = 0;
            SoundChannelInstance* channel = m_Scene.source->GetMainChannel().GetInstance();
            if (channel == nullptr)
                return ~uint64_t(0);
            channel->getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &high, &low);
            return (uint64_t(high) << 32) | low;
        }

        // Members are built in this order and destroyed in reverse, so the script frame is open
        // before the scene exists and closes only after the scene is gone.
        ScriptFrameScope m_Frame;
        AudioSourceScene m_Scene;
    };

    TEST_F(AudioScriptApiTest, PlayStartsNowOrAfterItsSampleDelayWithTheDeprecationWarning)
    {
        Ref<TE::AudioSource> source = ScriptSource();
        {
            LogCapture log;
            source->Play();
            EXPECT_EQ(0.0, m_Scene.source->GetScheduledStartTime());
            // The binding multiplies the delay by a negative rate, so 0 becomes -0.0. It compares
            // equal to 0.0, and only the sign bit tells them apart.
            EXPECT_TRUE(std::signbit(m_Scene.source->GetScheduledStartTime())) << "the delay 0 passes -0.0";
            m_Scene.Update();
            EXPECT_TRUE(source->get_isPlaying());
            EXPECT_EQ(0u, StartDelayTicks()) << "at once";
        }
        source->Stop();
        EXPECT_FALSE(source->get_isPlaying());

        m_Scene.manager.Mix(1);
        // The start delay is a point on the clock rather than a duration, so the expected value is
        // counted from the time read here.
        const uint64_t now = m_Scene.manager->GetDSPClock();
        LogCapture log;
        source->Play(44100);
        EXPECT_TRUE(log.ExpectMessage("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", kLogTypeWarning));
        EXPECT_EQ(-1.0, m_Scene.source->GetScheduledStartTime());
        m_Scene.Update();
        // The delay counts at 44100 per second whatever the output rate: 44100 samples become -1.0
        // second, which is 48000 ticks at 48 kHz.
        EXPECT_EQ(now + 48000u, StartDelayTicks()) << "one second of the 48 kHz output";
    }

    TEST_F(AudioScriptApiTest, SettersReachTheSourceAndRefuseNonFinitePitches)
    {
        Ref<TE::AudioSource> source = ScriptSource();
        source->set_volume(0.5f);
        EXPECT_EQ(0.5f, source->get_volume());
        source->set_loop(true);
        source->set_spatialBlend(0.25f);
        // This value also serves the refused pitches below, which have to leave it at 2.
        source->set_pitch(2.0f);
        // A spatial blend is stored as a curve, and setting a plain number leaves that curve with
        // a single key holding the number.
        ASSERT_EQ(1, m_Scene.source->panLevelCustomCurve.GetKeyCount());
        EXPECT_EQ(0.25f, m_Scene.source->panLevelCustomCurve.GetKey(0).value);
        EXPECT_TRUE(m_Scene.source->Loop);
        EXPECT_EQ(2.0f, m_Scene.source->GetPitch());
        EXPECT_EQ(m_Scene.clip.clip, NativeOf(source->get_clip()));

        struct Case { float pitch; const char* warning; };
        const Case cases[] = {
            { INFINITY, "Attempt to set pitch to infinite value from script ignored!" },
            { -INFINITY, "Attempt to set pitch to infinite value from script ignored!" },
            { NAN, "Attempt to set pitch to NaN value from script ignored!" },
        };
        for (const Case& c : cases)
        {
            // A capture for each case keeps the warning of the first infinity from answering for
            // the second, whose text is the same.
            LogCapture log;
            source->set_pitch(c.pitch);
            EXPECT_TRUE(log.ExpectMessage(c.warning, kLogTypeWarning)) << c.pitch;
            EXPECT_EQ(2.0f, m_Scene.source->GetPitch()) << c.pitch;
        }

        // Null is a valid clip here: it clears the source's clip, and the getter then returns null
        // instead of raising.
        source->set_clip(nullptr);
        EXPECT_TRUE(source->get_clip().IsNull());
    }

    TEST_F(AudioScriptApiTest, OneShotsPlayAtFullVolumeUnlessScaledAndANullClipDoesNothing)
    {
        Ref<TE::AudioSource> source = ScriptSource();
        Ref<TE::AudioClip> clip = ScriptOf<TE::AudioClip>(m_Scene.clip.clip);
        {
            LogCapture log;
            // The null clip must neither raise nor leave a one-shot behind, so both are checked.
            EXPECT_EQ("<none>", RaisedBy([&] { source->PlayOneShot(nullptr); }));
            EXPECT_EQ(0u, m_Scene.source->GetOneShots().GetCount());
        }
        source->PlayOneShot(clip);
        source->PlayOneShot(clip, 0.25f);
        std::vector<float> scales;
        for (SoundListNode<AudioSource::OneShot>* node = m_Scene.source->GetOneShots().GetFirst(); node != nullptr; node = node->GetNext())
            scales.push_back(node->GetOwner()->channel.GetInstance()->m_OneShotVolumeScale);
        // Sorting makes the check independent of the order in which the list keeps its one-shots.
        // The call without a scale has to show up as 1.
        std::sort(scales.begin(), scales.end());
        EXPECT_EQ((std::vector<float>{ 0.25f, 1.0f }), scales);
        source->Stop();
        EXPECT_EQ(0u, m_Scene.source->GetOneShots().GetCount()) << "Stop ends the one-shots too";
    }

    TEST_F(AudioScriptApiTest, CreateClipChecksItsArgumentsInOrder)
    {
        struct Case { const char* name; int32_t samples; int32_t channels; int32_t frequency; const char* raised; };
        // Rows two and three each break two rules at once, which fixes the order of the checks:
        // with 0 samples and 0 channels the length is reported, and with 0 channels and frequency
        // 0 the channel count is.
        const Case cases[] = {
            { nullptr, 10, 1, 48000, "System.NullReferenceException: " },
            { "a", 0, 0, 48000, "System.ArgumentException: The clip's length in samples must be greater than 0." },
            { "a", 10, 0, 0, "System.ArgumentException: The clip's channel count must be greater than 0." },
            { "a", 10, 1, -1, "System.ArgumentException: The clip's frequency must be greater than 0." },
        };
        for (const Case& c : cases)
        {
            const Ref<String> name = c.name != nullptr ? String::NewFromUTF8(c.name) : Ref<String>();
            const std::string raised = RaisedBy([&] { TE::AudioClip::CreateClip(name, c.samples, c.channels, c.frequency, false); });
            // Finding the text at position 0 means the message starts with it, so anything may
            // follow. An absent text gives npos and fails.
            EXPECT_EQ(0u, raised.find(c.raised)) << raised;
        }
    }

    // A reader's running state: calls, and the sine's next frame.
    struct SineState
    {
        int calls = 0;
        int64_t frame = 0;
        double frequency = 0.0;
    };

    // The callback keeps the bare pointer, so the state has to outlive the clip that calls it. The
    // frame number runs on from one call to the next, which keeps the sine free of jumps between
    // reads. One value is written per frame, so it suits mono clips.
    Ref<TE::AudioClip::PCMReaderCallback> SineReader(SineState* state)
    {
        return TE::AudioClip::PCMReaderCallback::FromLambda([state](Ref<Array<float>> data) {
            ++state->calls;
            for (int32_t i = 0; i < data->GetLength(); ++i, ++state->frame)
                (*data)[i] = float(0.5 * std::sin(2.0 * M_PI * state->frequency * double(state->frame) / 48000.0));
        });
    }

    TEST_F(AudioScriptApiTest, AReaderSubscribedTwiceRunsTwicePerReadAndASineReaderPlaysItsFrequency)
    {
        SineState twice;
        {
            // Frequency stays 0 for this state, so the readers write silence and only the call
            // count matters. Both callbacks share the one state.
            Ref<TE::AudioClip> clip = TE::AudioClip::CreateClip(String::NewFromUTF8("Twice"), 4800, 1, 48000, true, SineReader(&twice), nullptr);
            clip->add_pcmReaderCallback(SineReader(&twice));
            AudioClip* native = NativeOf(clip);
            ASSERT_NE(nullptr, native);
            // Making the clip may already have run the reader, so the test compares the growth of
            // the count and not its total.
            const int before = twice.calls;
            float buffer[16] = {};
            // Calls the engine's read callback directly for 64 bytes, or 16 floats. One read has
            // to reach both subscribers, hence the growth by 2.
            EXPECT_EQ(AudioKit::OK, AudioClip::ScriptPCMReadCallback(native->m_Sound.GetInstance()->m_Sound, buffer, sizeof(buffer)));
            EXPECT_EQ(before + 2, twice.calls);
            DestroySingleObject(native);
        }

        // A whole second of a 440 Hz sine, read when the clip is made.
        SineState sine;
        sine.frequency = 440.0;
        Ref<TE::AudioClip> clip = TE::AudioClip::CreateClip(String::NewFromUTF8("Sine"), 48000, 1, 48000, false, SineReader(&sine), nullptr);
        AudioClip* native = NativeOf(clip);
        ASSERT_NE(nullptr, native);
        EXPECT_FLOAT_EQ(1.0f, clip->get_length());
        // The objects are activated one by one here, because ScriptSource would also load the
        // scene's own clip, and this test plays the sine.
        m_Scene.Activate(*m_Scene.listenerObject);
        m_Scene.Activate(*m_Scene.sourceObject);
        Ref<TE::AudioSource> source = ScriptOf<TE::AudioSource>(m_Scene.source);
        source->set_clip(clip);
        source->Play();
        m_Scene.Update();
        ASSERT_TRUE(source->get_isPlaying());
        const std::vector<float> mixed = m_Scene.manager.Mix(20);
        // Rising zero crossings of the left channel over the blocks after
        // the first, which may hold the start.
        const size_t channels = 2;
        // The mix is interleaved stereo, so the left sample of frame f is at index f * 2. Counting
        // starts at first + 1 because each step looks back one frame.
        const size_t first = 1024;
        const size_t frames = mixed.size() / channels;
        int crossings = 0;
        for (size_t f = first + 1; f < frames; ++f)
            crossings += mixed[(f - 1) * channels] < 0.0f && mixed[f * channels] >= 0.0f;
        // Crossings per frame times 48000 gives hertz. With 20 blocks of 1024 frames, 19455 steps
        // are examined and 440 Hz yields about 178 crossings. One crossing more or less shifts the
        // result by about 2.5 Hz, within the tolerance of 4.4 Hz.
        const double measured = double(crossings) * 48000.0 / double(frames - first - 1);
        EXPECT_NEAR(440.0, measured, 440.0 * 0.01);
        // The source stops before the clip it plays is destroyed.
        source->Stop();
        DestroySingleObject(native);
    }

    TEST_F(AudioScriptApiTest, TheConfigurationEventRunsItsSubscribersAndNothingWithoutThem)
    {
        // Raising the event while nobody is subscribed must pass quietly.
        EXPECT_EQ("<none>", RaisedBy([] { TE::AudioSettings::InvokeOnAudioConfigurationChanged(true); }));
        // The handler is a lambda without captures, so it reports through statics.
        static int s_Changed = 0;
        static bool s_Device = false;
        Ref<TE::AudioSettings::AudioConfigurationChangedHandler> handler =
            TE::AudioSettings::AudioConfigurationChangedHandler::FromFunction([](bool device) { ++s_Changed; s_Device = device; });
        TE::AudioSettings::add_OnAudioConfigurationChanged(handler);
        TE::AudioSettings::InvokeOnAudioConfigurationChanged(true);
        // The event is static and would keep the handler for later tests. After the removal the
        // call with false must change nothing, so the count stays 1 and the flag stays true.
        TE::AudioSettings::remove_OnAudioConfigurationChanged(handler);
        TE::AudioSettings::InvokeOnAudioConfigurationChanged(false);
        EXPECT_EQ(1, s_Changed);
        EXPECT_TRUE(s_Device);
    }

    TEST_F(AudioScriptApiTest, AMixersSetFloatAnswersWhetherTheNameIsExposed)
    {
        ScopedMixer mixer;
        AudioMixerConstant* constant = MakeMixerConstant({ -1 });
        // The name is exposed in the constant before the mixer adopts it. It refers to the volume
        // of group 0, while "Pitch" is left out, so that SetFloat has one known and one unknown
        // name to answer for.
        ExposeMixerValue(*constant, "Volume", constant->groups[0].volumeIndex);
        ASSERT_TRUE(mixer->AdoptConstant(constant));
        Ref<TE::Audio::AudioMixer> script = ScriptOf<TE::Audio::AudioMixer>(mixer.mixer);
        EXPECT_TRUE(script->SetFloat(String::NewFromUTF8("Volume"), -10.0f));
        LogCapture log;
        EXPECT_FALSE(script->SetFloat(String::NewFromUTF8("Pitch"), 1.0f));
        EXPECT_TRUE(log.ExpectMessage("Exposed name does not exist: Pitch", kLogTypeWarning));
    }

    TEST_F(AudioScriptApiTest, ACallNoNativeRegistersRaisesMissingMethodExceptionWithItsName)
    {
        // The call fails while its name is looked up, so the null source is never used. The test
        // depends on this name staying unregistered; a binding for it would call for another name
        // here.
        const std::string raised = RaisedBy([] { CallInternal<float(Ref<TE::AudioSource>)>("TarvoEngine.AudioSource::get_dopplerLevel()", Ref<TE::AudioSource>()); });
        EXPECT_EQ(0u, raised.find("System.MissingMethodException: ")) << raised;
        EXPECT_NE(std::string::npos, raised.find("TarvoEngine.AudioSource::get_dopplerLevel")) << raised;
    }
}
