/*
 * Checks that menu components turn stored preferences into what the player sees, and clicks into
 * stored preferences. The tests set preferences, build components, run a frame so that they start,
 * and then read back preferences, active flags, recorded UI calls or the log. The preferences link
 * the buttons: a click on one shows on its neighbours once the next frame has run. Settings
 * therefore have to be in place before the first RunFrames, and a check of a marker needs a frame
 * after the change.
 */
#include "Scripts/Game/FrontEnd/CharacterSummary.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"
#include "Scripts/Game/FrontEnd/PreferenceSwitches.h"

namespace FrontEndTests
{
    class MenuButtonsTest : public FrontEndTest
    {
    protected:
        // A difficulty button of the enumeration value with its marker.
        Ref<DifficultyButton> MakeDifficultyButton(const char* name, int32_t choice)
        {
            Ref<DifficultyButton> button = MakeButton<DifficultyButton>(name);
            // The cast also takes numbers outside the enumeration, which lets a test build a
            // button with the choice 9.
            button->difficulty = static_cast<DifficultyChoice>(choice);
            button->selectedMarker = MakeGameObject((std::string(name) + "Marker").c_str());
            return button;
        }

        // A slot button for the character with its marker and tint target;
        // configure changes it before it starts.
        template<class Configure>
        Ref<CharacterSlotButton> MakeSlot(int32_t character, Configure configure)
        {
            const std::string name = "Slot" + std::to_string(character);
            Ref<CharacterSlotButton> slot = MakeButton<CharacterSlotButton>(name.c_str());
            slot->character = static_cast<CharacterSlot>(character);
            slot->selectedMarker = MakeGameObject((name + "Marker").c_str());
            slot->tintTarget = ImageElement((name + "Tint").c_str());
            slot->selectedColour = TE::Color(1, 0, 0, 1);
            slot->normalColour = TE::Color(0, 0, 1, 1);
            // Runs last, so a test can replace what is set above.
            configure(slot);
            return slot;
        }
    };

    TEST_F(MenuButtonsTest, DifficultyButtonsFollowTheStoredChoiceWithinAFrame)
    {
        const char* const names[] = { "Easy", "Normal", "Hard", "Insane", "OutOfRange" };
        Ref<DifficultyButton> buttons[5];
        for (int32_t i = 0; i < 5; ++i)
            buttons[i] = MakeDifficultyButton(names[i], i == 4 ? 9 : i);
        // Joins the names of the buttons whose marker is active, in array order and each with a
        // trailing space, so one comparison also catches a marker that should be off.
        auto marked = [&] {
            std::string on;
            for (const Ref<DifficultyButton>& button : buttons)
                if (button->selectedMarker->get_activeSelf())
                    on += Utf8(button->get_gameObject()->get_name()) + " ";
            return on;
        };
        RunFrames(1);
        EXPECT_EQ("", marked()) << "no key, no marker";
        // The stored value is the choice plus one, as Hard, choice 2, stores 3 below. The choice 9
        // falls back to 2, the value Normal has.
        EXPECT_EQ(2, buttons[4]->value);
        Click("Hard");
        EXPECT_EQ(3, Pref(GameTexts::kDifficultyKey));
        RunFrames(1);
        EXPECT_EQ("Hard ", marked());
        // Written without a click, so the markers can follow only by reading the preference again.
        // The value 2 lights both Normal and the button that fell back to 2.
        SetPref(GameTexts::kDifficultyKey, 2);
        RunFrames(1);
        EXPECT_EQ("Normal OutOfRange ", marked());
    }

    TEST_F(MenuButtonsTest, SlotButtonsUnlockByLevelHideWhileLockedAndMarkTheSelection)
    {
        // Completing level 5 meets the unlock level 5 of slot 2 but not the 6 of slot 3.
        SetPref(LevelKey(5), 1);
        SetPref(GameTexts::kSelectedCharacterKey, 2);
        auto none = [](const Ref<CharacterSlotButton>&) {};
        Ref<CharacterSlotButton> first = MakeSlot(0, none);
        Ref<CharacterSlotButton> locked = MakeSlot(1, none);
        Ref<CharacterSlotButton> byLevel = MakeSlot(2, [](const Ref<CharacterSlotButton>& s) {
            s->unlockByLevel = true;
            s->unlockLevel = 5;
        });
        Ref<CharacterSlotButton> waiting = MakeSlot(3, [](const Ref<CharacterSlotButton>& s) {
            s->unlockByLevel = true;
            s->unlockLevel = 6;
        });
        Ref<CharacterSlotButton> outOfRange = MakeSlot(7, none);
        RunFrames(1);
        EXPECT_TRUE(first->get_gameObject()->get_activeSelf()) << "a locked character 0 stays";
        EXPECT_FALSE(locked->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(waiting->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(byLevel->get_gameObject()->get_activeSelf());
        // The unlock is stored, not just shown: the key of slot 2 is 1 after the frame, while that
        // of slot 3 still reads 0.
        EXPECT_EQ(1, Pref(CharacterKey(2, GameTexts::kCharacterUnlockSuffix)));
        EXPECT_EQ(0, Pref(CharacterKey(3, GameTexts::kCharacterUnlockSuffix)));
        // Character 7 has no slot of its own and falls back to index 0.
        EXPECT_EQ(0, outOfRange->index);
        EXPECT_TRUE(byLevel->selectedMarker->get_activeSelf());
        // The latest recorded colour call counts; red is the selected colour from MakeSlot.
        EXPECT_EQ("colour Slot2Tint = 1 0 0 1", Ui().Starting("colour Slot2Tint").back());

        // Character 0 is selectable while locked; the others follow within a frame.
        Click("Slot0");
        EXPECT_EQ(0, Pref(GameTexts::kSelectedCharacterKey));
        RunFrames(1);
        EXPECT_FALSE(byLevel->selectedMarker->get_activeSelf());
        EXPECT_EQ("colour Slot2Tint = 0 0 1 1", Ui().Starting("colour Slot2Tint").back());

        // Unlocking by level always unlocks character 0.
        FreshPreferences();
        // No level is completed in the fresh preferences and unlockLevel keeps its default, yet
        // the unlock key is written.
        MakeSlot(0, [](const Ref<CharacterSlotButton>& s) { s->unlockByLevel = true; });
        RunFrames(1);
        EXPECT_EQ(1, Pref(CharacterKey(0, GameTexts::kCharacterUnlockSuffix)));
    }

    TEST_F(MenuButtonsTest, TheResetAndUnlockAidsWriteWhatTheyAreSetTo)
    {
        SetPref(GameTexts::kHighestLevelKey, 12);
        MakeButton<ResetLevelButton>("Reset");
        RunFrames(1);
        LogCapture log;
        Click("Reset");
        EXPECT_EQ(0, Pref(GameTexts::kHighestLevelKey));
        // A missing key reads as 0 too, so HasKey shows that the reset wrote the 0 and did not
        // delete the key.
        EXPECT_TRUE(TE::PlayerPrefs::HasKey(Text(GameTexts::kHighestLevelKey)));
        EXPECT_TRUE(log.ExpectMessage("Highest level reset to 0", kLogTypeLog));

        for (bool unlock : { false, true })
        {
            FreshPreferences();
            MakeComponent<UnlockAllLevels>("Unlock")->unlockOnStart = unlock;
            RunFrames(1);
            // Samples the first, a middle and the last level; the check of 55 below shows that the
            // writing stops at 54.
            for (int32_t level : { 1, 27, 54 })
                EXPECT_EQ(unlock ? 1 : 0, Pref(LevelKey(level))) << level;
            EXPECT_FALSE(TE::PlayerPrefs::HasKey(LevelKey(55)));
            EXPECT_EQ(unlock, TE::PlayerPrefs::HasKey(LevelKey(1)));
        }
    }

    TEST_F(MenuButtonsTest, TheBonusCharacterRaisesItsNoticeOnceAndIsDeselectedWhenWithdrawn)
    {
        // Each call starts a new switch, gives it one frame to act and destroys it, so what
        // carries over to the next call is the preferences.
        auto apply = [this](bool grant) {
            Ref<BonusCharacterSwitch> bonus = MakeComponent<BonusCharacterSwitch>("Bonus");
            bonus->grantBonusCharacter = grant;
            RunFrames(1);
            TE::Object::DestroyImmediate(bonus->get_gameObject());
        };
        apply(true);
        EXPECT_EQ(1, Pref(GameTexts::kBonusCharacterKey));
        EXPECT_EQ(1, Pref(GameTexts::kCharacterUnlockedNoticeKey));
        // Cleared as if the notice had been shown, so that a second grant raising it again would
        // be seen.
        SetPref(GameTexts::kCharacterUnlockedNoticeKey, 0);
        apply(true);
        EXPECT_EQ(0, Pref(GameTexts::kCharacterUnlockedNoticeKey)) << "granted twice";

        // Selected character before and expected after: 10, the bonus character, goes back to 0,
        // while 3 is kept.
        const std::pair<int32_t, int32_t> withdrawals[] = { { 10, 0 }, { 3, 3 } };
        for (const auto& [selected, after] : withdrawals)
        {
            SetPref(GameTexts::kSelectedCharacterKey, selected);
            apply(false);
            EXPECT_EQ(0, Pref(GameTexts::kBonusCharacterKey));
            EXPECT_EQ(after, Pref(GameTexts::kSelectedCharacterKey)) << selected;
        }
    }
}
