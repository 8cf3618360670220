#pragma once
// The level tests: a level manager on the game frame fixture with a fresh
// preference store, recording natives for audio sources and animators, a
// recording neighbour table, the enemy tag, and frames of any length on the
// manual clock. Every recorded call carries the game time it was made at.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "Classes/Engine/PlayerPrefs.h"
#include "Platform/Host/UserDefaults.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Analytics/AnalyticsTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/FrontEnd/UiRecorderTestSupport.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelNeighbours.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelTargets.h"
#include "Tests/Support/GameFrameFixture.h"

namespace LevelTests
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;
    using GameTests::Text;

    inline std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUTF8().c_str(); }

    struct RecordedCall
    {
        float time;
        std::string what;
    };

    struct LevelRecord
    {
        std::vector<RecordedCall> calls;
        // Names of the sources, clips and animators the tests made.
        std::map<const void*, std::string> labels;
        // What the game-over UI text holds before the sequence sets it.
        std::string uiText = "placeholder";

        void Add(const std::string& what) { calls.push_back(RecordedCall{ TE::Time::get_time(), what }); }
        std::string Label(const void* object) const
        {
            const auto found = labels.find(object);
            return found == labels.end() ? "<unknown>" : found->second;
        }
        // The calls whose text starts with prefix, in order.
        std::vector<RecordedCall> Starting(const std::string& prefix) const
        {
            std::vector<RecordedCall> found;
            for (const RecordedCall& call : calls)
                if (call.what.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(call);
            return found;
        }
        std::vector<std::string> Texts(const std::string& prefix) const
        {
            std::vector<std::string> found;
            for (const RecordedCall& call : Starting(prefix))
                found.push_back(call.what);
            return found;
        }
    };

    inline LevelRecord& Record()
    {
        static LevelRecord s_Record;
        return s_Record;
    }

    // The music of Awake plays before the manager is known.
    inline void RecordPlay(ScriptObject* source, uint64_t)
    {
        Record().Add(Record().Label(source) + (LevelManager::GetInstance() ? " play" : " play before the manager is known"));
    }
    inline void RecordClip(ScriptObject* source, ScriptObject* clip) { Record().Add(Record().Label(source) + " clip " + Record().Label(clip)); }
    inline void RecordTriggerName(ScriptObject* animator, ScriptObject* name) { Record().Add(Record().Label(animator) + " trigger " + Utf8(Ref<String>::FromObject(name))); }
    inline void RecordTriggerId(ScriptObject* animator, int32_t id) { Record().Add(Record().Label(animator) + " trigger " + std::to_string(id)); }

    inline void FillRecordingNeighbours()
    {
        GetLevelNeighbours().setInLevel = [](bool inLevel) { Record().Add(inLevel ? "in level" : "out of level"); };
    }

    // The object whose recording text is the level's message line.
    constexpr const char* kMessageLabelName = "MessageLabel";

    inline void AddLevelRecorders(ScopedInternalCallDoubles& recorders)
    {
        recorders.Add("TarvoEngine.AudioSource::Play", &RecordPlay)
            .Add("TarvoEngine.AudioSource::set_clip", &RecordClip)
            .Add("TarvoEngine.Animator::SetTriggerString", &RecordTriggerName)
            .Add("TarvoEngine.Animator::SetTriggerID", &RecordTriggerId);
        AnalyticsTests::EnsureAnalyticsRecorders();
    }

    class LevelTest : public GameTests::GameFrameTest
    {
    protected:
        static constexpr uint32_t kEnemyTag = TagManager::kFirstUserTag;
        static constexpr uint32_t kEffectTag = TagManager::kFirstUserTag + 1;
        static constexpr uint32_t kSpawnedTag = TagManager::kFirstUserTag + 2;
        static constexpr const char* kSpawnedTagName = "Spawned";

        void SetUp() override
        {
            GameFrameTest::SetUp();
            AddLevelRecorders(m_Recorders);
            m_Tags->RegisterTag(kEnemyTag, GameTexts::kEnemyTag);
            m_Tags->RegisterTag(kEffectTag, "Effect");
            m_Tags->RegisterTag(kSpawnedTag, kSpawnedTagName);
            Record() = LevelRecord();
            FillRecordingNeighbours();
            // The UI texts' writes (the game-over text's) join the record.
            GameUiTests::EnsureUiRecordersRegistered();
            GameUiTests::UiReporters::text = [](const std::string& element, const Ref<String>& text) {
                Record().Add((element == kMessageLabelName ? "message " : "game over text ") + Utf8(text));
            };
            char pattern[] = "/tmp/tarvo-level-XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            FreshPreferences();
            LevelManager::levelComplete = false;
            LevelManager::goalReached = false;
            LevelManager::highestLevel = 0;
            LevelManager::statisticsSent = false;
            LevelManager::gameOverRunning = false;
            LevelManager::instance = Ref<LevelManager>();
            // A level's manager zeroes them as it wakes; cases without one
            // count from zero too.
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            for (int32_t k = 0; k < LevelManager::kCounterCount; ++k)
                (*counters)[k] = 0;
            CollectedItems::instance = Ref<CollectedItems>();
            CollectedItems::shownCount = 0;
        }

        void TearDown() override
        {
            // A manager still waiting for its Start would disturb the next
            // test's frames if the fixture's clean-up destroyed it.
            if (Ref<LevelManager> manager = LevelManager::GetInstance())
                TE::Object::DestroyImmediate(manager->get_gameObject());
            for (const char* tag : { kSpawnedTagName, "Effect" })
                for (Ref<TE::GameObject> left : SpawnedCopies(tag))
                    TE::Object::DestroyImmediate(left);
            GetLevelNeighbours() = LevelNeighbours();
            GameUiTests::ClearUiReporters();
            ::PlayerPrefs::SetStore(nullptr);
            delete m_Store;
            (void)system(("rm -rf '" + m_Folder + "'").c_str());
        }

        // An empty preference store in a new file.
        void FreshPreferences()
        {
            ::PlayerPrefs::SetStore(nullptr);
            delete m_Store;
            m_Store = new UserDefaults((m_Folder + "/" + std::to_string(++m_StoreCount) + kUserDefaultsFileName).c_str());
            ::PlayerPrefs::SetStore(m_Store);
        }

        // Frames of step seconds until at least seconds have passed.
        void RunFor(double seconds, double step = 0.02)
        {
            for (double passed = 0; passed < seconds - 1e-9; passed += step)
            {
                m_Clock.Advance(step);
                PlayerLoopFrame(false);
            }
        }

        template<class T>
        Ref<T> Labelled(const char* label)
        {
            Ref<T> object = New<T>();
            Record().labels[object.GetObject()] = label;
            return object;
        }

        // The level's panel invoker, its first target a hidden end panel
        // whose animator's triggers join the record as "end panel"; the
        // invoker's object.
        Ref<TE::GameObject> MakeEndPanel()
        {
            Ref<TE::GameObject> panel = MakeGameObject("EndPanel");
            panel->AddComponent<PanelShow>();
            Record().labels[panel->AddComponent<TE::Animator>().GetObject()] = "end panel";
            panel->SetActive(false);
            Ref<PanelInvoker> invoker = MakeComponent<PanelInvoker>(GameTexts::kPanelInvokerObjectName);
            invoker->firstTarget = panel;
            return invoker->get_gameObject();
        }

        // A manager whose every reference is set; configure changes it before
        // it wakes. Start runs in the first frame.
        // The HUD's health meter with one message label, on an object left
        // inactive: the level only writes its message line.
        Ref<HealthMeter> MakeMessageLine()
        {
            Ref<TE::GameObject> holder = MakeGameObject("Hud");
            holder->SetActive(false);
            Ref<HealthMeter> meter = holder->AddComponent<HealthMeter>();
            meter->messageLabels = Array<Ref<TarvoUI::Text>>::New(1);
            meter->messageLabels->Set(0, GameUiTests::AddUiElement<GameUiTests::RecordingText>(MakeGameObject(kMessageLabelName)));
            return meter;
        }

        template<class Configure>
        Ref<LevelManager> MakeManager(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("LevelManager");
            holder->SetActive(false);
            Ref<LevelManager> manager = holder->AddComponent<LevelManager>();
            manager->musicSource = Labelled<TE::AudioSource>("music");
            manager->levelMusic = Labelled<TE::AudioClip>("level music");
            manager->levelCompleteClip = Labelled<TE::AudioClip>("level complete");
            manager->gameOverClip = Labelled<TE::AudioClip>("game over");
            manager->winSound = Labelled<TE::AudioSource>("win sound");
            manager->gameOverSound = Labelled<TE::AudioSource>("game over sound");
            manager->startSound = Labelled<TE::AudioSource>("start sound");
            manager->winAnimator = Labelled<TE::Animator>("win animator");
            manager->gameOverAnimator = Labelled<TE::Animator>("game over animator");
            manager->messageText = MakeMessageLine();
            // The game-over text holds the record's text (none when empty).
            manager->gameOverText = GameUiTests::AddUiElement<GameUiTests::RecordingText>(MakeGameObject("GameOverText"));
            manager->gameOverText->m_Text = Record().uiText.empty() ? Ref<String>() : Text(Record().uiText.c_str());
            manager->spawnPoint = MakeGameObject("SpawnPoint")->get_transform();
            Ref<TE::GameObject> effect = MakeGameObject("SpawnEffect");
            effect->set_tag(Text("Effect"));
            manager->spawnEffect = effect;
            manager->waves = Array<Ref<LevelWave>>::New(0);
            configure(manager);
            holder->SetActive(true);
            return manager;
        }

        Ref<LevelManager> MakeManager()
        {
            return MakeManager([](const Ref<LevelManager>&) {});
        }

        // A wave whose first pair makes count copies of a new prefab
        // (tagged as spawned, not as an enemy).
        Ref<LevelWave> MakeWave(const char* title, int32_t count)
        {
            Ref<LevelWave> wave = New<LevelWave>();
            wave->title = Text(title);
            wave->prefab1 = MakeGameObject("Grunt");
            wave->prefab1->set_tag(Text(kSpawnedTagName));
            wave->count1 = count;
            return wave;
        }

        // The live copies carrying the tag (the originals are left out).
        static Ref<List<Ref<TE::GameObject>>> SpawnedCopies(const char* tag)
        {
            Ref<List<Ref<TE::GameObject>>> copies = New<List<Ref<TE::GameObject>>>();
            for (Ref<TE::GameObject> found : TE::GameObject::FindGameObjectsWithTag(Text(tag)))
                if (Utf8(found->get_name()).find("(Clone)") != std::string::npos)
                    copies->Add(found);
            return copies;
        }

        // A collected-items column of iconCount icons, woken (it starts in
        // the next frame).
        Ref<CollectedItems> MakeColumn(int32_t iconCount)
        {
            Ref<TE::GameObject> holder = MakeGameObject("CollectedItems");
            holder->SetActive(false);
            Ref<CollectedItems> column = holder->AddComponent<CollectedItems>();
            column->icons = Array<Ref<TE::GameObject>>::New(iconCount);
            for (int32_t i = 0; i < iconCount; ++i)
                column->icons->Set(i, MakeGameObject(("Icon " + std::to_string(i + 1)).c_str()));
            holder->SetActive(true);
            return column;
        }

        // An enemy for the counting (destroyed with the fixture).
        Ref<TE::GameObject> MakeEnemy()
        {
            Ref<TE::GameObject> enemy = MakeGameObject("Enemy");
            enemy->set_tag(Text(GameTexts::kEnemyTag));
            return enemy;
        }

        int32_t Preference(const char* key) { return ::PlayerPrefs::GetInt(key); }
        void SetPreference(const char* key, int32_t value) { ::PlayerPrefs::SetInt(key, value); }

        std::string m_Folder;
        UserDefaults* m_Store = nullptr;
        int32_t m_StoreCount = 0;
        // The natives the case's recorders answer, put back after it; the
        // fixtures built on this one add theirs.
        ScopedInternalCallDoubles m_Recorders;
    };
}
