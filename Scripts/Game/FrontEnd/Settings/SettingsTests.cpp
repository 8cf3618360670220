// The music player's hand-over between scenes' players, the music toggle,
// and the volumes between the preferences and the mixer; the sources' play
// and stop calls and the mixer's parameters are recorded.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/FrontEnd/Settings/MusicPlayer.h"
#include "Scripts/Game/FrontEnd/Settings/VolumeSettings.h"
#include "Scripts/UI/Controls/Slider.h"

namespace FrontEndTests
{
    namespace
    {
        // The level recorders only record clip changes; here each source
        // keeps the clip it was given.
        struct AudioCalls
        {
            // Entries such as "play TitleMusic" or "stop SameClip", in call order, so a test can
            // check the order as well as the calls.
            std::vector<std::string> calls;
            // Entries of a mixer parameter and its value, such as "MusicVolume -12.5".
            std::vector<std::string> parameters;
            // The clip last given to each source, keyed by the source's script object. The
            // pointers are raw and keep nothing alive, which is why SetUp starts each test with an
            // empty map.
            std::map<ScriptObject*, ScriptObject*> clips;
        };

        // The recorders are plain functions without access to the fixture, so their shared record
        // sits in a function-local static.
        AudioCalls& Calls()
        {
            static AudioCalls s_Calls;
            return s_Calls;
        }

        std::string ObjectName(ScriptObject* component)
        {
            Ref<TE::Component> c = As<TE::Component>(Ref<ScriptObject>::FromObject(component));
            return c ? Utf8(c->get_gameObject()->get_name()) : std::string("<none>");
        }

        void RecordPlay(ScriptObject* source, uint64_t) { Calls().calls.push_back("play " + ObjectName(source)); }
        // Empties the two logs but keeps the clips. They stand for the sources' state, and without
        // them the registered source would read as having no clip in the middle of a test.
        void ClearCalls()
        {
            Calls().calls.clear();
            Calls().parameters.clear();
        }

        void KeepClip(ScriptObject* source, ScriptObject* clip) { Calls().clips[source] = clip; }
        ScriptObject* ReadClip(ScriptObject* source)
        {
            // A source that was never given a clip reads as null, the same as one given a null
            // clip.
            const auto found = Calls().clips.find(source);
            return found == Calls().clips.end() ? nullptr : found->second;
        }
        void RecordStop(ScriptObject* source) { Calls().calls.push_back("stop " + ObjectName(source)); }
        bool RecordSetFloat(ScriptObject*, String* name, float value)
        {
            char text[64];
            // The %g format drops trailing zeros, and the expected texts rely on it: 0 becomes
            // "0", -80 becomes "-80" and -3.25 stays "-3.25".
            std::snprintf(text, sizeof(text), " %g", value);
            Calls().parameters.push_back(Utf8(Ref<String>::FromObject(name)) + text);
            // True is the mixer's answer for a parameter it knows.
            return true;
        }
    }

    class SettingsTest : public ScreensTest
    {
    protected:
        void SetUp() override
        {
            ScreensTest::SetUp();
            // Over the level recorders of the base fixture, which play and
            // set clips too.
            m_Recorders.Add("TarvoEngine.AudioSource::Play(System.UInt64)", &RecordPlay)
                .Add("TarvoEngine.AudioSource::set_clip(TarvoEngine.AudioClip)", &KeepClip)
                .Add("TarvoEngine.AudioSource::get_clip()", &ReadClip)
                .Add("TarvoEngine.AudioSource::Stop()", &RecordStop)
                .Add("TarvoEngine.Audio.AudioMixer::SetFloat(System.String,System.Single)", &RecordSetFloat);
            // A new record drops the logs and also the clip pointers of the previous test's
            // sources.
            Calls() = AudioCalls();
            MusicPlayer::Instance = Ref<MusicPlayer>();
        }

        void TearDown() override
        {
            MusicPlayer::Instance = Ref<MusicPlayer>();
            ScreensTest::TearDown();
            // The clips and the mixer go after the base teardown. They are looked up by id, so an
            // asset that is already gone is skipped.
            for (int32_t id : m_Assets)
                if (Object* asset = InstanceIDToObject(id))
                    DestroySingleObject(asset);
        }

        // Makes an engine object of type N without a file behind it and returns its script wrapper
        // as S. The type record passed in must be that of N, because the result is cast to N
        // unchecked. The id is noted so that TearDown can destroy the object.
        template<class N, class S>
        Ref<S> Native(const TypeRecord& type)
        {
            N* native = static_cast<N*>(Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault));
            native->Reset();
            m_Assets.push_back(native->GetInstanceID());
            return As<S>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(native))));
        }

        Ref<TE::AudioClip> Clip() { return Native<AudioClip, TE::AudioClip>(TypeRecords::AudioClip); }

        // A scene's music object: its source with the clip and volume, then
        // the player, which wakes at once.
        Ref<TE::AudioSource> MusicObject(const char* name, const Ref<TE::AudioClip>& clip, float volume)
        {
            Ref<TE::GameObject> object = MakeGameObject(name);
            GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
            AddComponent(native, &TypeRecords::AudioSource, nullptr, nullptr);
            Ref<TE::AudioSource> source = object->GetComponent<TE::AudioSource>();
            // The clip and the volume have to be set before the player is added, because its Awake
            // reads both for the hand-over.
            source->set_clip(clip);
            source->set_volume(volume);
            object->AddComponent<MusicPlayer>();
            return source;
        }

        std::vector<int32_t> m_Assets;
    };

    // The cases share one registered player and build on each other, so their order matters: each
    // starts with the clip and volume the one before it left behind.
    TEST_F(SettingsTest, ALaterScenesPlayerHandsOverOnlyAnotherClipAndRemovesItself)
    {
        const Ref<TE::AudioClip> loop = Clip();
        const Ref<TE::AudioClip> theme = Clip();
        Ref<TE::AudioSource> first = MusicObject("TitleMusic", loop, 0.8f);
        EXPECT_EQ(first->get_gameObject(), MusicPlayer::get_Instance()->get_gameObject());
        EXPECT_EQ((std::vector<std::string>{ "play TitleMusic" }), Calls().calls);

        struct Case
        {
            const char* name;
            Ref<TE::AudioClip> clip;
            std::vector<std::string> calls;
            float volume;
        };
        // The registered player starts with loop at 0.8. SameClip matches, so its own volume of
        // 0.3 is dropped and 0.8 stays. OtherClip brings theme, so the clip and 0.3 are taken over
        // and the music plays again. NoClip differs from theme as well, so even a null clip is
        // handed over and followed by a play call.
        const Case cases[] = {
            { "SameClip", loop, { "stop SameClip" }, 0.8f },
            { "OtherClip", theme, { "stop OtherClip", "play TitleMusic" }, 0.3f },
            { "NoClip", Ref<TE::AudioClip>(), { "stop NoClip", "play TitleMusic" }, 0.3f },
        };
        for (const Case& c : cases)
        {
            ClearCalls();
            Ref<TE::AudioSource> later = MusicObject(c.name, c.clip, 0.3f);
            EXPECT_EQ(c.calls, Calls().calls) << c.name;
            // Holds for the first case too, where nothing is handed over, because the registered
            // source already has that clip.
            EXPECT_TRUE(first->get_clip() == c.clip) << c.name;
            EXPECT_FLOAT_EQ(c.volume, first->get_volume()) << c.name;
            EXPECT_TRUE(later != nullptr) << "the later player lasts its frame";
            // Destroy waits for the end of the frame. The reference is therefore still valid right
            // after Awake and compares equal to null once a frame has run.
            Frames(1);
            EXPECT_TRUE(later == nullptr) << c.name;
        }
        EXPECT_EQ(first->get_gameObject(), MusicPlayer::get_Instance()->get_gameObject());

        // Once the persistent object is gone, the next scene's player takes over.
        TE::Object::DestroyImmediate(first->get_gameObject());
        // Cleared so that the list below holds just the new player's calls. A lone "play
        // LevelMusic" without a stop shows that it took the registering path.
        ClearCalls();
        Ref<TE::AudioSource> next = MusicObject("LevelMusic", theme, 0.5f);
        EXPECT_EQ((std::vector<std::string>{ "play LevelMusic" }), Calls().calls);
        EXPECT_EQ(next->get_gameObject(), MusicPlayer::get_Instance()->get_gameObject());
    }

    TEST_F(SettingsTest, TheToggleSwitchesClipsOnSAndReplaysEqualClips)
    {
        const Ref<TE::AudioClip> a = Clip();
        const Ref<TE::AudioClip> b = Clip();
        // The second pass gives both slots the same clip: a press then leaves the clip as it was
        // but must still start it again.
        for (bool equal : { false, true })
        {
            Ref<TE::GameObject> object = MakeGameObject(equal ? "Equal" : "Pair");
            GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
            AddComponent(native, &TypeRecords::AudioSource, nullptr, nullptr);
            // The object stays inactive while the fields are filled, so that Start does not run
            // before the source and the clips are there.
            object->SetActive(false);
            Ref<MusicToggle> toggle = object->AddComponent<MusicToggle>();
            toggle->musicSource = object->GetComponent<TE::AudioSource>();
            toggle->firstClip = a;
            toggle->secondClip = equal ? a : b;
            object->SetActive(true);
            // Start runs in this frame and sets the first clip.
            Frames(1);
            EXPECT_TRUE(toggle->musicSource->get_clip() == a);
            PressKeyForAFrame('s');
            EXPECT_TRUE(toggle->musicSource->get_clip() == (equal ? a : b)) << equal;
            PressKeyForAFrame('s');
            EXPECT_TRUE(toggle->musicSource->get_clip() == a) << equal;
            // One more frame without a press, which must add no play call.
            Frames(1);
            // One play from Start and two from the presses make 3. The log is not cleared between
            // the passes, and the Pair object is still active during the second one and reacts to
            // its presses too; the different object names keep the counts apart.
            EXPECT_EQ(3, std::count(Calls().calls.begin(), Calls().calls.end(), "play " + Utf8(object->get_name()))) << "one play at start and per press";
        }
    }

    TEST_F(SettingsTest, TheVolumesGoFromThePreferencesToTheMixerAndTheSlidersUnchanged)
    {
        Ref<TE::Audio::AudioMixer> mixer = Native<AudioMixer, TE::Audio::AudioMixer>(TypeRecords::AudioMixer);
        Ref<TE::GameObject> holder = MakeGameObject("Loader");
        // Held inactive until the mixer is assigned, since Start uses it at once.
        holder->SetActive(false);
        holder->AddComponent<VolumeLoader>()->mixer = mixer;
        holder->SetActive(true);
        Frames(1);
        // A preference without a value reads as 0, and the loader passes that on, music first and
        // then effects.
        EXPECT_EQ((std::vector<std::string>{ "MusicVolume 0", "EffectsVolume 0" }), Calls().parameters) << "no stored values: the mixer's full level";

        ClearCalls();
        // Stored after the loader has started. Its Start does not run again, so the calls recorded
        // next come from VolumeSettings alone.
        TE::PlayerPrefs::SetFloat(Text(GameTexts::kMusicVolumeKey), -12.5f);
        TE::PlayerPrefs::SetFloat(Text(GameTexts::kEffectsVolumeKey), -80.0f);
        Ref<TE::GameObject> options = MakeGameObject("Options");
        options->SetActive(false);
        Ref<VolumeSettings> settings = options->AddComponent<VolumeSettings>();
        settings->mixer = mixer;
        options->SetActive(true);
        Frames(1);
        EXPECT_EQ((std::vector<std::string>{ "MusicVolume -12.5", "EffectsVolume -80" }), Calls().parameters) << "written back at start";
        ClearCalls();
        settings->SetSecondVolume(-3.25f);
        // Changing the effects volume must leave the music parameter alone, so exactly one entry
        // is expected.
        EXPECT_EQ((std::vector<std::string>{ "EffectsVolume -3.25" }), Calls().parameters);
        EXPECT_FLOAT_EQ(-3.25f, TE::PlayerPrefs::GetFloat(Text(GameTexts::kEffectsVolumeKey)));

        // The options screen's sliders (-80 to 0) show the stored values.
        auto volumeSlider = [this](const char* name) {
            Ref<TarvoUI::Slider> slider = UiObject(name)->AddComponent<TarvoUI::Slider>();
            // A slider clamps its value to its range. In the default range of 0 to 1 a stored
            // -12.5 would end up as 0, so the range is set before VolumeSliders starts.
            slider->set_minValue(-80.0f);
            slider->set_maxValue(0.0f);
            return slider;
        };
        Ref<TE::GameObject> shown = MakeGameObject("Sliders");
        shown->SetActive(false);
        Ref<VolumeSliders> sliders = shown->AddComponent<VolumeSliders>();
        sliders->firstSlider = volumeSlider("MusicSlider");
        sliders->secondSlider = volumeSlider("EffectsSlider");
        shown->SetActive(true);
        Frames(1);
        // The music value is the preference stored above, which VolumeSettings wrote back
        // unchanged; the effects value is the later -3.25 from SetSecondVolume, not the first -80.
        EXPECT_FLOAT_EQ(-12.5f, sliders->firstSlider->get_value());
        EXPECT_FLOAT_EQ(-3.25f, sliders->secondSlider->get_value());
    }
}
