// The menu's start-up components, the level-select button, the pool demo,
// the sprite-swap button and the legacy texture buttons.
#include <map>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/FrontEnd/Menus/TextureButtons.h"
#include "Scripts/Game/FrontEnd/SceneButtons.h"
#include "Scripts/Game/FrontEnd/Menus/FrontEndPoolDemo.h"
#include "Scripts/Game/FrontEnd/Progression/CharacterSelectButton.h"
#include "Scripts/Game/FrontEnd/Menus/SpriteSwapButton.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace FrontEndTests
{
    // Adds to the screen fixture a builder for level buttons and the clearing of the spawn pools.
    class MenuScreensTest : public ScreensTest
    {
    protected:
        void TearDown() override
        {
            // PoolManager's pools are shared by the whole process, so pools and creation callbacks
            // left here would still be there for the next test, which may create a pool of the
            // same name.
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            ScreensTest::TearDown();
        }

        // A level button with its LoadLevelButton, a child image and a child
        // label; configure sets it up before it starts.
        template<class Configure>
        Ref<LevelSelectButton> MakeLevelButton(Configure configure)
        {
            Ref<TarvoUI::Button> button = UiButton("LevelButton");
            Ref<TE::GameObject> object = button->get_gameObject();
            // Kept inactive while it is built: Start reads the settings once, so configure has to
            // run before the object becomes active.
            object->SetActive(false);
            object->AddComponent<LoadLevelButton>();
            Ref<LevelSelectButton> level = object->AddComponent<LevelSelectButton>();
            // The image and the label are children, which gives Lock something to dim at the child
            // alphas and Start a label to highlight.
            UiImage("Lock", object);
            UiText("Label", object);
            configure(level);
            object->SetActive(true);
            return level;
        }

        static float AlphaOf(const Ref<TarvoUI::Graphic>& graphic) { return graphic->get_color().a; }
    };

    // Runs the bootstrap once on empty preferences and once with the first-run key set, and
    // compares which keys exist afterwards. HasKey is needed because character 0 reads the same as
    // a missing key.
    TEST_F(MenuScreensTest, TheBootstrapWritesTheSelectionOnTheFirstRunOnly)
    {
        SetPref(GameTexts::kHighestLevelKey, 4);
        MakeComponent<PreferenceBootstrap>("Bootstrap");
        Frames(1);
        EXPECT_EQ(4, PreferenceBootstrap::highestLevel);
        EXPECT_TRUE(TE::PlayerPrefs::HasKey(Text(GameTexts::kSelectedCharacterKey)));
        EXPECT_EQ(1, Pref(GameTexts::kFirstRunKey));
        EXPECT_FALSE(TE::PlayerPrefs::HasKey(Text(GameTexts::kDifficultyKey))) << "the fallback difficulty is not written";

        // A later run with character 0 writes nothing.
        FreshPreferences();
        // Marks the first run as done; the selected character stays unset and so counts as 0.
        SetPref(GameTexts::kFirstRunKey, 1);
        Ref<PreferenceBootstrap> later = MakeComponent<PreferenceBootstrap>("Later");
        Frames(1);
        // With no stored difficulty the component uses 2 itself, although it stores nothing.
        EXPECT_EQ(2, later->difficulty);
        EXPECT_FALSE(TE::PlayerPrefs::HasKey(Text(GameTexts::kSelectedCharacterKey)));
    }

    // A stored difficulty from 1 to 4 is kept; otherwise the default choice is stored as choice
    // plus one.
    TEST_F(MenuScreensTest, TheDifficultyDefaultReplacesOnlyValuesOutsideOneToFour)
    {
        struct Case
        {
            int32_t stored;
            int32_t choice;
            int32_t after;
        };
        // Without a key, choice 2 gives 3; a stored 7 with choice 0 gives 1. The stored 4 and 1
        // lie on the ends of the range and stay. In the last case both numbers are out of range,
        // and the result is the fallback 2.
        const Case cases[] = { { 0, 2, 3 }, { 7, 0, 1 }, { 4, 0, 4 }, { 1, 3, 1 }, { -1, 9, 2 } };
        for (const Case& c : cases)
        {
            FreshPreferences();
            // A stored 0 in the table stands for a missing key.
            if (c.stored != 0)
                SetPref(GameTexts::kDifficultyKey, c.stored);
            Ref<TE::GameObject> holder = MakeGameObject("Default");
            holder->SetActive(false);
            holder->AddComponent<DifficultyDefault>()->defaultDifficulty = static_cast<DifficultyChoice>(c.choice);
            holder->SetActive(true);
            Frames(1);
            EXPECT_EQ(c.after, Pref(GameTexts::kDifficultyKey)) << c.stored << " " << c.choice;
        }
    }

    // Runs both lock rules through one table and reads the result from the two components that
    // Lock and Unlock switch.
    TEST_F(MenuScreensTest, LevelButtonsLockByTheHighestLevelOrThePrerequisitesFromSlotOne)
    {
        // A row gives the stored highest level, the levels with progress, the rule in use with its
        // settings, and whether the button should end up locked.
        struct Case
        {
            const char* name;
            int32_t highest;
            std::vector<int32_t> completed;
            bool byHighest;
            int32_t required;
            int32_t prerequisites[3];
            bool locked;
        };
        // By highest level, 0 + 1 >= 1 opens and 1 + 1 >= 3 does not. With only slot 2 filled the
        // count is 1, so slot 1 is the one tested; its progress is 0 and the button locks,
        // although level 5 is done. With slots 1 and 2 filled the count is 2 and both need
        // progress, so level 6 missing locks it.
        const Case cases[] = {
            { "required 1, no progress", 0, {}, true, 1, { 0, 0, 0 }, false },
            { "required 3, highest 1", 1, {}, true, 3, { 0, 0, 0 }, true },
            { "required 3, highest 2", 2, {}, true, 3, { 0, 0, 0 }, false },
            { "only slot 2, its level done", 0, { 5 }, false, 0, { 0, 5, 0 }, true },
            { "slots 1 and 2 done", 0, { 5, 6 }, false, 0, { 5, 6, 0 }, false },
            { "slot 2 not done", 0, { 5 }, false, 0, { 5, 6, 0 }, true },
        };
        for (const Case& c : cases)
        {
            FreshPreferences();
            SetPref(GameTexts::kHighestLevelKey, c.highest);
            for (int32_t level : c.completed)
                SetPref(LevelKey(level), 1);
            Ref<LevelSelectButton> button = MakeLevelButton([&c](const Ref<LevelSelectButton>& b) {
                b->levelNumber = 9;
                b->lockByHighestLevel = c.byHighest;
                b->requiredLevel = c.required;
                // The two rules exclude each other here, so a row tests just one of them.
                b->usePrerequisites = !c.byHighest;
                b->prerequisite1 = c.prerequisites[0];
                b->prerequisite2 = c.prerequisites[1];
                b->prerequisite3 = c.prerequisites[2];
                b->lockedAlpha = 0.6f;
            });
            Frames(1);
            // The Button and the LoadLevelButton have to agree, as each is switched on its own.
            EXPECT_EQ(c.locked, !button->GetComponent<TarvoUI::Button>()->get_enabled()) << c.name;
            EXPECT_EQ(c.locked, !button->GetComponent<LoadLevelButton>()->get_enabled()) << c.name;
            // Removes this row's button, since the next row builds another with the same name.
            DestroyAll();
        }
    }

    // Covers the looks in two parts: a locked level with progress, then an unlocked level without
    // any.
    TEST_F(MenuScreensTest, ALockedButtonDimsItsGraphicsAndANewLevelIsHighlighted)
    {
        SetPref(LevelKey(2), 1);
        Ref<TarvoUI::Image> extra = UiImage("Extra");
        Ref<LevelSelectButton> locked = MakeLevelButton([&extra](const Ref<LevelSelectButton>& b) {
            b->levelNumber = 2;
            b->lockByHighestLevel = true;
            // No highest level is stored, so 0 + 1 >= 5 fails and the button locks.
            b->requiredLevel = 5;
            b->lockedAlpha = 0.6f;
            b->extraGraphic = extra;
        });
        Frames(1);
        Ref<TE::GameObject> object = locked->get_gameObject();
        // Four graphics, three alphas: the button's own image and the extra graphic take
        // lockedAlpha, here 0.6, the child image takes 0.5 and the child label 0.3. A lockedAlpha
        // other than 0.5 is needed to tell the first from the child image.
        EXPECT_FLOAT_EQ(0.6f, AlphaOf(object->GetComponent<TarvoUI::Image>()));
        EXPECT_FLOAT_EQ(0.5f, AlphaOf(object->get_transform()->Find(Text("Lock"))->GetComponent<TarvoUI::Image>()));
        Ref<TarvoUI::Text> label = object->get_transform()->Find(Text("Label"))->GetComponent<TarvoUI::Text>();
        EXPECT_FLOAT_EQ(0.3f, AlphaOf(label));
        EXPECT_FLOAT_EQ(1.0f, label->get_color().r) << "a level with progress is not highlighted";
        EXPECT_FLOAT_EQ(0.6f, AlphaOf(extra));
        DestroyAll();

        // No lock rule is switched on, so CheckLock changes nothing and the green set by Start
        // stays on the label.
        Ref<LevelSelectButton> fresh = MakeLevelButton([](const Ref<LevelSelectButton>& b) { b->levelNumber = 3; });
        Frames(1);
        const TE::Color green = fresh->get_transform()->Find(Text("Label"))->GetComponent<TarvoUI::Text>()->get_color();
        EXPECT_FLOAT_EQ(100.0f / 255.0f, green.r);
        EXPECT_FLOAT_EQ(200.0f / 255.0f, green.g);
        EXPECT_FLOAT_EQ(0.0f, green.b);
        EXPECT_FLOAT_EQ(1.0f, green.a);
    }

    // The marker object and its behaviour are checked together, first with points to spend and
    // then with none.
    TEST_F(MenuScreensTest, ThePointsMarkerFollowsTheSelectedCharacter)
    {
        MakeRoster({ 1, 1 });
        // Character 1 is selected and has 2 earned points, so the indicator has something to show
        // after its first frame.
        SetPref(GameTexts::kSelectedCharacterKey, 1);
        SetPref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix), 2);
        Ref<TE::GameObject> holder = MakeGameObject("Indicator");
        // Inactive until marker and behaviour are assigned, so that the indicator does not start
        // without them.
        holder->SetActive(false);
        Ref<SkillPointsIndicator> indicator = holder->AddComponent<SkillPointsIndicator>();
        indicator->marker = MakeGameObject("Marker");
        indicator->markerBehaviour = indicator->marker->AddComponent<IdleBehaviour>();
        holder->SetActive(true);
        Frames(1);
        EXPECT_TRUE(Active(indicator->marker));
        EXPECT_TRUE(indicator->markerBehaviour->get_enabled());
        // Changes the shared count directly; the marker goes out a frame later, which shows that
        // the indicator keeps watching the count after its start.
        CharacterRoster::AvailablePoints = 0;
        Frames(1);
        EXPECT_FALSE(Active(indicator->marker));
        EXPECT_FALSE(indicator->markerBehaviour->get_enabled());
    }

    // Follows a row of four through spawning and despawning by watching the pool's count.
    TEST_F(MenuScreensTest, ThePoolDemoLaysItsRowFromTwoAndReturnsItLastFirst)
    {
        // Both pools have to exist before the demo is activated, because its coroutines look them
        // up by name.
        PoolManager::get_Pools()->Create(Text("Row"), MakeGameObject("RowOwner"));
        PoolManager::get_Pools()->Create(Text("Puffs"), MakeGameObject("PuffOwner"));
        Ref<TE::GameObject> holder = MakeGameObject("Demo");
        holder->SetActive(false);
        Ref<FrontEnd::PoolDemo> demo = holder->AddComponent<FrontEnd::PoolDemo>();
        demo->rowPoolName = Text("Row");
        demo->rowPrefab = MakeGameObject("Cube")->get_transform();
        // Four instances give the x positions 2, 3, 4 and 5.
        demo->rowCount = 4;
        demo->stepDelay = 0.1f;
        demo->particlePoolName = Text("Puffs");
        demo->particlePrefab = MakeGameObject("Puff")->AddComponent<TE::ParticleSystem>();
        holder->SetActive(true);
        Ref<SpawnPool> row = PoolManager::get_Pools()->get_Item(Text("Row"));
        // Frames until the count reaches the value, at most 2 s of them.
        auto runUntil = [&](int32_t count) {
            // The frame limit turns a count that is never reached into a failed check instead of
            // an endless loop.
            for (int32_t frame = 0; frame < 100 && row->get_Count() != count; ++frame)
                Frames(1);
            return row->get_Count() == count;
        };
        // The demo waits one step after the last spawn before it starts despawning, so all four
        // are still in the pool when the positions are read. Going on without them would index
        // past the end, hence ASSERT.
        ASSERT_TRUE(runUntil(4));
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(static_cast<float>(i + 2), row->get_Item(i)->get_localPosition().x);
        ASSERT_TRUE(runUntil(3));
        // The three left are at 2, 3 and 4, so the instance at 5 was the one returned.
        EXPECT_FLOAT_EQ(4.0f, row->get_Item(2)->get_localPosition().x) << "the last one went first";
        EXPECT_TRUE(runUntil(0));
        // The particle chain runs beside the row and has set its first effect by now.
        EXPECT_TRUE(demo->firstParticles != nullptr);
    }

    // Applies the states one after another to the same button, so what a step shows can depend on
    // the step before.
    TEST_F(MenuScreensTest, ASpriteSwapButtonShowsEachStatesSpriteAndKeepsOneWhereNoneIsSet)
    {
        Ref<TE::GameObject> object = UiObject("Swap");
        object->SetActive(false);
        // The Image gets its sprite before activation, as the button takes its normal sprite from
        // there when it becomes active.
        object->AddComponent<TarvoUI::Image>()->set_sprite(RealSprite("normal"));
        Ref<SpriteSwapButton> button = object->AddComponent<SpriteSwapButton>();
        TarvoUI::SpriteState sprites;
        // The pressed sprite is left unset on purpose, to see what a state without a sprite shows.
        sprites.m_HighlightedSprite = RealSprite("highlighted");
        sprites.m_DisabledSprite = RealSprite("disabled");
        button->set_spriteState(sprites);
        object->SetActive(true);
        EXPECT_EQ("normal", SpriteName(button->normalSprite));
        // The order matters: Pressed has no sprite and keeps the one of the Highlighted step
        // before it. Normal comes last and has to bring back the sprite taken at the start, not
        // keep the disabled one.
        const struct
        {
            TarvoUI::InteractionState state;
            const char* shown;
        } steps[] = { { TarvoUI::InteractionState::Highlighted, "highlighted" }, { TarvoUI::InteractionState::Pressed, "highlighted" },
            { TarvoUI::InteractionState::Disabled, "disabled" }, { TarvoUI::InteractionState::Normal, "normal" } };
        for (const auto& step : steps)
        {
            button->ApplyState(step.state, true);
            EXPECT_EQ(step.shown, SpriteOf(button)) << static_cast<int>(step.state);
        }
    }

    namespace
    {
        // The legacy elements' colours and textures as set, by element; a
        // screen rectangle from (100, 100), 200 x 50.
        std::map<ScriptObject*, ColorRGBAf>& LegacyColours()
        {
            // Static, so that the plain recording functions below can reach it; it outlives a test
            // and is cleared before use.
            static std::map<ScriptObject*, ColorRGBAf> s_Colours;
            return s_Colours;
        }
        std::map<ScriptObject*, ScriptObject*>& LegacyTextures()
        {
            static std::map<ScriptObject*, ScriptObject*> s_Textures;
            return s_Textures;
        }
        // A later write to the same element replaces the earlier one, so the maps hold what the
        // element shows now.
        void RecordLegacyColour(ScriptObject* element, ColorRGBAf* colour) { LegacyColours()[element] = *colour; }
        void RecordLegacyTexture(ScriptObject* element, ScriptObject* texture) { LegacyTextures()[element] = texture; }
        // Ignores element and camera: x from 100 to 300 and y from 100 to 150 for every legacy
        // element.
        void LegacyScreenRect(ScriptObject*, ScriptObject*, Rectf* rect) { *rect = Rectf(100.0f, 100.0f, 200.0f, 50.0f); }

        template<class S>
        Ref<S> NativeLegacy(const Ref<TE::GameObject>& object, const TypeRecord& type)
        {
            // Goes from the script object to its native one, adds the component there by its type
            // record, and returns the script wrapper of the new component cast to S.
            GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
            Object* component = AddComponent(native, &type, nullptr, nullptr);
            return As<S>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(component))));
        }
    }

    // Drives a toggle and then a button through pointer moves and presses. Engine calls are
    // replaced by the recorders above, and the messages are seen through the scene that the
    // receiver asks to load.
    TEST_F(MenuScreensTest, TheTextureButtonsLightUnderThePointerAndSendTheirMessageOnThePress)
    {
        // The replacements are found by these full signatures, so the strings have to match the
        // engine's internal calls exactly. They are in place before any element is made.
        ScopedInternalCallDouble<void(ScriptObject*, ScriptObject*, Rectf*)> rect{
            "TarvoEngine.GUIElement::INTERNAL_CALL_GetScreenRect(TarvoEngine.GUIElement,TarvoEngine.Camera,TarvoEngine.Rect&)", &LegacyScreenRect };
        // Textures and texts record into the same map; entries are kept apart by element.
        ScopedInternalCallDouble<void(ScriptObject*, ColorRGBAf*)> textureColour{ "TarvoEngine.GUITexture::INTERNAL_set_color(TarvoEngine.Color&)", &RecordLegacyColour };
        ScopedInternalCallDouble<void(ScriptObject*, ColorRGBAf*)> textColour{ "TarvoEngine.GUIText::INTERNAL_set_color(TarvoEngine.Color&)", &RecordLegacyColour };
        ScopedInternalCallDouble<void(ScriptObject*, ScriptObject*)> texture{ "TarvoEngine.GUITexture::set_texture(TarvoEngine.Texture)", &RecordLegacyTexture };
        LegacyColours().clear();
        LegacyTextures().clear();
        // ScenesRequested reads the requests from this capture, so it has to be open before the
        // first press.
        LogCapture log(LogCapture::kAllowErrors);
        // The message "Load" reaches this component and makes it request "Elsewhere", so each
        // message sent shows up as one scene request.
        Ref<LoadSceneButton> receiver = MakeButton<LoadSceneButton>("Receiver");
        receiver->sceneName = Text("Elsewhere");
        const TE::Color on(0.2f, 0.4f, 0.4f, 0.5f), off(0.1f, 0.1f, 0.1f, 0.2f);
        auto colourOf = [](const Ref<ScriptObject>& element) {
            const ColorRGBAf c = LegacyColours()[element.GetObject()];
            return std::vector<float>{ c.r, c.g, c.b, c.a };
        };
        // The scale applies to all four channels, alpha included; the tolerance allows for
        // rounding in the multiplication.
        auto expectColour = [](const std::vector<float>& got, TE::Color want, float scale) {
            EXPECT_NEAR(want.r * scale, got[0], 1e-5f);
            EXPECT_NEAR(want.g * scale, got[1], 1e-5f);
            EXPECT_NEAR(want.b * scale, got[2], 1e-5f);
            EXPECT_NEAR(want.a * scale, got[3], 1e-5f);
        };

        Ref<TE::GameObject> toggleObject = MakeGameObject("Toggle");
        toggleObject->SetActive(false);
        // The native texture and the child's text are added before the toggle and while the object
        // is inactive, so the toggle finds both when it starts.
        Ref<TE::GUITexture> toggleTexture = NativeLegacy<TE::GUITexture>(toggleObject, TypeRecords::GUITexture);
        Ref<TE::GameObject> label = Child(toggleObject, "ToggleLabel");
        Ref<TE::GUIText> labelText = NativeLegacy<TE::GUIText>(label, TypeRecords::GUIText);
        Ref<TextureToggle> toggle = toggleObject->AddComponent<TextureToggle>();
        toggle->onColor = on;
        toggle->offColor = off;
        // Two separate textures, because the checks compare object identity to tell which one is
        // shown. They are made natively here, so the test also destroys them at its end.
        Object* textures[2] = {};
        for (Object*& made : textures)
        {
            made = Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
            made->Reset();
        }
        toggle->normalTexture = As<TE::Texture>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(textures[0]))));
        toggle->hoverTexture = As<TE::Texture>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(textures[1]))));
        toggle->message = Text("Load");
        toggle->receiver = receiver->get_gameObject();
        // The point (20, 20) lies outside the rectangle, so the first frame shows the state
        // without hover.
        m_Input->SetMousePosition(Vector2f(20.0f, 20.0f));
        toggleObject->SetActive(true);
        Frames(1);
        // isOn is not set here, so the on colour also shows that a toggle begins on. Its label
        // takes the same colour times kTextBrightness.
        expectColour(colourOf(toggleTexture), on, 1.0f);
        expectColour(colourOf(labelText), on, TextureToggle::kTextBrightness);
        EXPECT_EQ(toggle->normalTexture.GetObject(), LegacyTextures()[toggleTexture.GetObject()]);

        // Over the rectangle it shows the hover texture; the press turns it
        // off and sends one message; holding the button sends no more.
        m_Input->SetMousePosition(Vector2f(150.0f, 120.0f));
        Frames(1);
        EXPECT_EQ(toggle->hoverTexture.GetObject(), LegacyTextures()[toggleTexture.GetObject()]);
        m_Input->SetKeyState(kFirstMouseButtonKey, true);
        // Three frames with the button held: a toggle that reacted to holding would flip three
        // times and send three messages.
        Frames(3);
        m_Input->SetKeyState(kFirstMouseButtonKey, false);
        EXPECT_FALSE(toggle->isOn);
        expectColour(colourOf(toggleTexture), off, 1.0f);
        expectColour(colourOf(labelText), off, TextureToggle::kTextBrightness);
        EXPECT_EQ((std::vector<std::string>{ "Elsewhere" }), ScenesRequested(log));

        // The button (the toggle gone, as both have the same rectangle): its
        // normal colour off the rectangle, its hover colour over it, and its
        // message on the press.
        TE::Object::DestroyImmediate(toggleObject);
        Ref<TE::GameObject> buttonObject = MakeGameObject("Arrow");
        buttonObject->SetActive(false);
        Ref<TE::GUITexture> arrow = NativeLegacy<TE::GUITexture>(buttonObject, TypeRecords::GUITexture);
        Ref<TextureButton> button = buttonObject->AddComponent<TextureButton>();
        button->normalColor = on;
        button->hoverColor = off;
        button->message = Text("Load");
        button->receiver = receiver->get_gameObject();
        // 99 is just left of the rectangle's edge at x = 100 and 101 just inside it; y = 120 is
        // within 100 to 150 both times.
        m_Input->SetMousePosition(Vector2f(99.0f, 120.0f));
        buttonObject->SetActive(true);
        Frames(1);
        expectColour(colourOf(arrow), on, 1.0f);
        m_Input->SetMousePosition(Vector2f(101.0f, 120.0f));
        Frames(1);
        expectColour(colourOf(arrow), off, 1.0f);
        m_Input->SetKeyState(kFirstMouseButtonKey, true);
        Frames(1);
        m_Input->SetKeyState(kFirstMouseButtonKey, false);
        // The capture still holds the toggle's request, so the second entry is the button's.
        EXPECT_EQ((std::vector<std::string>{ "Elsewhere", "Elsewhere" }), ScenesRequested(log));
        // The toggle that referred to the textures is already destroyed at this point.
        for (Object* made : textures)
            DestroySingleObject(made);
    }
}
