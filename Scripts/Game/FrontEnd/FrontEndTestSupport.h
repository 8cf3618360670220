/*
 * Gives front-end test cases a world to build, drive and read back. SetUp points the UI reporters
 * at one shared record. A case then assembles objects with helpers such as MakeButton, TextElement
 * and MakeRoster, acts through Click or the frame-long presses, and compares what Ui() holds.
 * Sprites appear in that record by the label RealSprite gave them, so expectations are plain
 * strings. Scene loads are read from the captured log instead, through ScenesRequested. TearDown
 * detaches the reporters and drops the class-wide references before it destroys the sprites.
 */
#pragma once
// The front end's and the HUD's tests: the actor fixture (frames on the
// manual clock, a fresh preference store, a scriptable controller, the
// player's record reset) with UI texts and images that record every write
// by their object's name and keep the texts they were given. Buttons are
// the toolkit's: a test clicks the button of an object by name. The
// class-wide front-end state is reset around every case.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/UiRecorderTestSupport.h"
#include "Scripts/Game/FrontEnd/GradeUpPanel.h"
#include "Scripts/Game/FrontEnd/MenuButtons.h"
#include "Scripts/Game/FrontEnd/PauseButtons.h"
#include "Scripts/Game/FrontEnd/PauseControl.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/FrontEnd/SceneButtons.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Tests/Support/LogSink.h"

namespace FrontEndTests
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;
    using GameTests::Text;
    using LevelTests::Record;
    using LevelTests::Utf8;
    using TE::Events::TarvoAction;

    // What the UI was told during one case: calls keeps each write in order, while texts keeps
    // just the latest text of each element. Use calls to check order or repetition, and texts to
    // check the end state.
    struct UiRecord
    {
        // Entries read like "text Title = Rookie", "image Icon = badge 1" or "colour Bar = 1 0.5 0
        // 1".
        std::vector<std::string> calls;
        // Keyed by object name, so two elements of the same name share an entry and the later
        // write wins.
        std::map<std::string, std::string> texts;

        // Keeps the order of the calls. The match is on the bare prefix: "text Score" also finds
        // writes to an element named ScoreBest, while "text Score =" does not. An empty prefix
        // returns the whole list.
        std::vector<std::string> Starting(const std::string& prefix) const
        {
            std::vector<std::string> found;
            for (const std::string& call : calls)
                if (call.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(call);
            return found;
        }
    };

    // The reporter lambdas capture nothing and reach the record through this function. Being a
    // static in an inline function, it is one object for the whole test program and outlives each
    // case, which is why SetUp replaces it.
    inline UiRecord& Ui()
    {
        static UiRecord s_Record;
        return s_Record;
    }

    inline std::string SpriteName(const Ref<TE::Sprite>& sprite) { return sprite.GetObject() ? Record().Label(sprite.GetObject()) : std::string("<none>"); }

    class FrontEndTest : public ActorTests::ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            // Done before the reporters are installed, so the case starts with no calls or texts
            // from the one before.
            Ui() = UiRecord();
            AnalyticsTests::Recorded().Clear();
            GameUiTests::EnsureUiRecordersRegistered();
            GameUiTests::UiReporters::text = [](const std::string& element, const Ref<String>& value) {
                Ui().texts[element] = Utf8(value);
                Ui().calls.push_back("text " + element + " = " + Utf8(value));
            };
            GameUiTests::UiReporters::sprite = [](const std::string& element, const Ref<TE::Sprite>& sprite) {
                Ui().calls.push_back("image " + element + " = " + SpriteName(sprite));
            };
            // Two significant digits keep the expected strings short: 0.333 is recorded as 0.33
            // and 1.0 as 1. The buffer holds 95 characters, so a very long element name cuts the
            // entry off.
            GameUiTests::UiReporters::colour = [](const std::string& element, TE::Color colour) {
                char text[96];
                std::snprintf(text, sizeof(text), "colour %s = %.2g %.2g %.2g %.2g", element.c_str(), colour.r, colour.g, colour.b, colour.a);
                Ui().calls.push_back(text);
            };
            ResetFrontEndStatics();
        }

        void TearDown() override
        {
            GameUiTests::ClearUiReporters();
            // The statics can hold the roster and its sprites, so they are released before the
            // sprites are destroyed below.
            ResetFrontEndStatics();
            // Going by instance ID rather than by pointer lets a sprite that the case already
            // destroyed resolve to null and be skipped.
            for (int32_t id : m_Sprites)
                if (Object* sprite = InstanceIDToObject(id))
                    DestroySingleObject(sprite);
            ActorTest::TearDown();
        }

        // The class-wide state a run starts with.
        static void ResetFrontEndStatics()
        {
            // Runs in both SetUp and TearDown, so a case neither inherits these values nor leaves
            // them behind. A new class-wide field in the front end needs a line here, or its value
            // leaks between cases.
            CharacterRoster::Instance = Ref<CharacterRoster>();
            CharacterRoster::CurrentName = Ref<String>();
            CharacterRoster::CurrentDescription = Ref<String>();
            CharacterRoster::CurrentPortrait = Ref<TE::Sprite>();
            CharacterRoster::CurrentGradeName = Ref<String>();
            CharacterRoster::CurrentGradeBadge = Ref<TE::Sprite>();
            CharacterRoster::NextThreshold = 0;
            CharacterRoster::CurrentThreshold = 0;
            CharacterRoster::AvailablePoints = 0;
            HealthMeter::Instance = Ref<HealthMeter>();
            PauseControl::isPaused = false;
            // Each button class has its own press time, so each one is cleared separately.
            LoadSceneButton::lastPressTime = 0.0f;
            GradeUpContinueButton::lastPressTime = 0.0f;
            LoadLevelButton::lastPressTime = 0.0f;
            PauseButton::lastPressTime = 0.0f;
            ResumeButton::lastPressTime = 0.0f;
            LevelExitButton::lastPressTime = 0.0f;
            SkillScreen::Instance = Ref<SkillScreen>();
            // The time scale belongs to the engine, not to a front-end class; a case that ends
            // with it at 0 would otherwise leave scaled time standing still for the next.
            TE::Time::set_timeScale(1.0f);
        }

        // A primary click on the button of the active object of the name.
        static void Click(const std::string& objectName)
        {
            // A failed assertion here returns from Click only. The calling test is marked as
            // failed but carries on with its next statement.
            Ref<TE::GameObject> object = TE::GameObject::Find(Text(objectName.c_str()));
            ASSERT_TRUE(object != nullptr) << objectName;
            Ref<TarvoUI::Button> button = object->GetComponent<TarvoUI::Button>();
            ASSERT_TRUE(button != nullptr) << objectName << " has no button";
            // Calls the button's handler directly with a null event system, so no pointer position
            // or raycast is involved.
            button->OnPointerClick(New<TarvoUI::PointerEventInfo>(Ref<TarvoUI::EventSystem>()));
        }

        // A button of the name with the front end's component T beside it.
        template<class T>
        Ref<T> MakeButton(const char* name, const Ref<TE::GameObject>& parent = nullptr)
        {
            // With a parent the object is made as its child, otherwise on its own. The Button is
            // added first so that it is already on the object when T is added.
            Ref<TE::GameObject> object = parent ? Child(parent, name) : MakeGameObject(name);
            object->AddComponent<TarvoUI::Button>();
            return object->AddComponent<T>();
        }

        // The scene loads requested while the log was open, by name.
        static std::vector<std::string> ScenesRequested(const LogCapture& log)
        {
            // A requested scene shows up as a load failure in the log, and its name is what stands
            // between the quotes. "Scene 'Arena' couldn't be loaded" gives Arena: the name starts
            // at index 7 and ends before the next quote at 12. Both the start and the failure text
            // must match, so other messages about scenes are passed over.
            const std::string start = "Scene '";
            std::vector<std::string> scenes;
            for (const CapturedLogMessage& message : log.GetMessages())
                if (message.message.rfind(start, 0) == 0 && message.message.find("' couldn't be loaded") != std::string::npos)
                    scenes.push_back(message.message.substr(start.size(), message.message.find('\'', start.size()) - start.size()));
            return scenes;
        }

        // Holds the key down for one frame.
        void PressKeyForAFrame(int32_t code)
        {
            // The key is released after the frame and no further frame runs here, so the code
            // under test first sees it up at the next RunFrames. PressCommandForAFrame runs that
            // extra frame itself.
            m_Input->SetKeyState(code, true);
            RunFrames(1);
            m_Input->SetKeyState(code, false);
        }

        // Holds the pad's command button for one frame.
        void PressCommandForAFrame(InputKitDevice& pad)
        {
            m_Pads->SetButton(pad, kInputControlCommand, true);
            RunFrames(1);
            m_Pads->SetButton(pad, kInputControlCommand, false);
            RunFrames(1);
        }

        static int32_t Pref(const char* key) { return TE::PlayerPrefs::GetInt(Text(key)); }
        static int32_t Pref(const Ref<String>& key) { return TE::PlayerPrefs::GetInt(key); }
        static void SetPref(const char* key, int32_t value) { TE::PlayerPrefs::SetInt(Text(key), value); }
        static void SetPref(const Ref<String>& key, int32_t value) { TE::PlayerPrefs::SetInt(key, value); }
        static Ref<String> CharacterKey(int32_t character, const char* suffix) { return LevelProgress::CharacterKey(character, suffix); }
        static Ref<String> LevelKey(int32_t level) { return LevelProgress::LevelCompletedKey(level); }

        // A recording text on a new object of the name.
        Ref<TarvoUI::Text> TextElement(const char* name) { return GameUiTests::AddUiElement<GameUiTests::RecordingText>(MakeGameObject(name)); }
        // A recording image on a new object of the name: a graphic, and the
        // holder of its own image.
        Ref<TarvoUI::Image> ImageElement(const char* name) { return GameUiTests::AddUiElement<GameUiTests::RecordingImage>(MakeGameObject(name)); }

        // A real sprite without a texture, labelled, destroyed after the case.
        Ref<TE::Sprite> RealSprite(const char* label)
        {
            ::Sprite* sprite = static_cast<::Sprite*>(Object::Produce(::Sprite::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            sprite->Reset();
            // No texture is needed, because the tests tell sprites apart by label and not by
            // pixels.
            sprite->Initialize(nullptr, Rectf(0, 0, 4, 4), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0), 4);
            // Remembered for TearDown, which destroys it.
            m_Sprites.push_back(sprite->GetInstanceID());
            Ref<TE::Sprite> wrapper = Ref<TE::Sprite>::FromObject(Bindings::WrapperOf(sprite));
            // Stored under the wrapper's object, the same key SpriteName looks up.
            Record().labels[wrapper.GetObject()] = label;
            return wrapper;
        }

        // Element i carries the i-th label; an empty list gives an empty array.
        Ref<Array<Ref<TE::Sprite>>> Sprites(std::initializer_list<const char*> labels)
        {
            Ref<Array<Ref<TE::Sprite>>> sprites = Array<Ref<TE::Sprite>>::New(static_cast<int32_t>(labels.size()));
            int32_t i = 0;
            for (const char* label : labels)
                sprites->Set(i++, RealSprite(label));
            return sprites;
        }

        // A roster under the roster object name with one record per unlock
        // level, grades "Rookie", "Soldier", "Veteran" at 0, 100 and 250;
        // configure changes it before it wakes.
        template<class Configure>
        Ref<CharacterRoster> MakeRoster(std::initializer_list<int32_t> unlockLevels, Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject(GameTexts::kRosterObjectName);
            // Kept inactive while it is filled, so the roster does not wake with its arrays still
            // unset.
            holder->SetActive(false);
            Ref<CharacterRoster> roster = holder->AddComponent<CharacterRoster>();
            roster->characters = Array<CharacterRecord>::New(static_cast<int32_t>(unlockLevels.size()));
            int32_t i = 0;
            for (int32_t level : unlockLevels)
            {
                // A reference into the array itself; a copy would lose the fields set below.
                // Unlock levels {1, 5} give Hero0 with "portrait 0" at level 1 and Hero1 with
                // "portrait 1" at level 5.
                CharacterRecord& record = (*roster->characters)[i];
                record.name = Text(("Hero" + std::to_string(i)).c_str());
                record.description = Text(("About hero " + std::to_string(i)).c_str());
                record.portrait = RealSprite(("portrait " + std::to_string(i)).c_str());
                record.unlockLevel = level;
                ++i;
            }
            roster->gradeNames = Array<Ref<String>>::New(3);
            const char* const names[] = { "Rookie", "Soldier", "Veteran" };
            for (int32_t grade = 0; grade < 3; ++grade)
                roster->gradeNames->Set(grade, Text(names[grade]));
            roster->gradeBadges = Sprites({ "badge 0", "badge 1", "badge 2" });
            // A new array starts zeroed, which supplies the first grade's threshold of 0; only the
            // other two are written.
            roster->gradeThresholds = Array<int32_t>::New(3);
            (*roster->gradeThresholds)[1] = 100;
            (*roster->gradeThresholds)[2] = 250;
            // Comes last, so it can replace anything set above, and still before activation wakes
            // the roster.
            configure(roster);
            holder->SetActive(true);
            return roster;
        }

        Ref<CharacterRoster> MakeRoster(std::initializer_list<int32_t> unlockLevels)
        {
            return MakeRoster(unlockLevels, [](const Ref<CharacterRoster>&) {});
        }

        // Instance IDs of the sprites RealSprite made during this case.
        std::vector<int32_t> m_Sprites;
    };
}
