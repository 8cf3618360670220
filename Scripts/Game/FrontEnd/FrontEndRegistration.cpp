/*
 * Describes the front end's components, records and enumerations to the script runtime, so that
 * they can be found by namespace and name. RegisterFrontEnd is the entry point: it passes one
 * registration object and one namespace to a helper for each group of screens, first the five
 * defined here and then those declared elsewhere. Each type is one chained expression that gives
 * its fields with their access flags, its message methods and the methods registered by name. The
 * only state is what the registration object gathers; no component is created or run.
 */
#include "Scripts/Game/FrontEnd/FrontEndRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/FrontEnd/ActivationComponents.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/CharacterSummary.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/GradeLadder.h"
#include "Scripts/Game/FrontEnd/GradeUpPanel.h"
#include "Scripts/Game/FrontEnd/MenuButtons.h"
#include "Scripts/Game/FrontEnd/PauseButtons.h"
#include "Scripts/Game/FrontEnd/PauseControl.h"
#include "Scripts/Game/FrontEnd/PreferenceSwitches.h"
#include "Scripts/Game/FrontEnd/SceneButtons.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // Flag for the fields filled in from outside the component, such as panels, texts, badges,
        // delays and scene names.
        constexpr uint32_t kFrontSetting = kFieldPublic;
        // Flag for what a component works out while it runs. Both bits are needed: the field is
        // private, and it is also kept out of the stored data, so a value from an earlier session
        // cannot come back in place of a fresh one.
        constexpr uint32_t kFrontRunTime = kFieldPrivate | kFieldNotSerialized;

        // Character data comes first, then the roster that works with it. The field macro is given
        // the class and the member by name, so a member renamed in its header has to be renamed
        // here as well.
        void RegisterProgression(ScriptRegistration& r, const char* ns)
        {
            // A record of values and not a component: it is marked Serializable as a type and has
            // no message methods. Its ten fields are all settings, so nothing in it is reserved
            // for run time. The five starting skills are separate fields, each registered under
            // its own name.
            r.Class<CharacterRecord>(ns, "CharacterRecord")
                .Serializable()
                .TARVO_FIELD(CharacterRecord, name, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, unlockLevel, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, description, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, portrait, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startSkill1, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startSkill2, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startSkill3, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startSkill4, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startSkill5, kFrontSetting)
                .TARVO_FIELD(CharacterRecord, startPoints, kFrontSetting);
            // Four settings and four run-time values. The names, badges and thresholds of the
            // grades are three separate fields, while the grade reached, the one shown and the
            // points are marked as not stored here and have to be set again after loading.
            r.Class<CharacterRoster>(ns, "CharacterRoster")
                .TARVO_FIELD(CharacterRoster, characters, kFrontSetting)
                .TARVO_FIELD(CharacterRoster, gradeNames, kFrontSetting)
                .TARVO_FIELD(CharacterRoster, gradeBadges, kFrontSetting)
                .TARVO_FIELD(CharacterRoster, gradeThresholds, kFrontSetting)
                .TARVO_FIELD(CharacterRoster, gradeIndex, kFrontRunTime)
                .TARVO_FIELD(CharacterRoster, pointsEarned, kFrontRunTime)
                .TARVO_FIELD(CharacterRoster, pointsSpent, kFrontRunTime)
                .TARVO_FIELD(CharacterRoster, shownGrade, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(CharacterRoster, CheckUnlocks)
                .TARVO_METHOD(CharacterRoster, LoadCharacter)
                .TARVO_METHOD(CharacterRoster, InitialiseCharacters);
        }

        // The screens that show a character's grade. All three classes keep the same order:
        // settings, run-time values, message methods, then named methods, which makes a missing
        // entry easy to spot against the header.
        void RegisterGradeScreens(ScriptRegistration& r, const char* ns)
        {
            // The half of the fields that are settings are what the panel draws into, plus the
            // points given for each grade. The other half, from the character to the two objects
            // at the end, is run-time state and is not stored with the scene.
            r.Class<GradeUpPanel>(ns, "GradeUpPanel")
                .TARVO_FIELD(GradeUpPanel, panel, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, panelAnimator, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, portraitTarget, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, badgeTarget, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, gradeNameText, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, pointsMessageText, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, pointsPerGrade, kFrontSetting)
                .TARVO_FIELD(GradeUpPanel, character, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, storedGrade, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, xp, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, reachedGrade, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, gainedGrades, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, rosterObject, kFrontRunTime)
                .TARVO_FIELD(GradeUpPanel, skillScreenObject, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(GradeUpPanel, Continue)
                .TARVO_METHOD(GradeUpPanel, HidePanel)
                .TARVO_METHOD(GradeUpPanel, ShowCharacter)
                .TARVO_METHOD(GradeUpPanel, CountGrades)
                .TARVO_METHOD(GradeUpPanel, ApplyGradeUps);
            // The earned, spent and available points are registered as run-time values, so the
            // summary's numbers are not part of its stored settings. The texts and badges that
            // display them are.
            r.Class<CharacterSummary>(ns, "CharacterSummary")
                .TARVO_FIELD(CharacterSummary, nameText, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, portraitTarget, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, badgeTarget, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, gradeNameText, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, pointsText, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, pointsBadge, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, newCharacterBadge, kFrontSetting)
                .TARVO_FIELD(CharacterSummary, character, kFrontRunTime)
                .TARVO_FIELD(CharacterSummary, earned, kFrontRunTime)
                .TARVO_FIELD(CharacterSummary, spent, kFrontRunTime)
                .TARVO_FIELD(CharacterSummary, available, kFrontRunTime)
                .TARVO_FIELD(CharacterSummary, rosterObject, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(CharacterSummary, Refresh)
                .TARVO_METHOD(CharacterSummary, ShowNoticeBadge);
            // The texts, badges and markers are three settings of their own; the current grade is
            // the one value here that belongs to the running game.
            r.Class<GradeLadder>(ns, "GradeLadder")
                .TARVO_FIELD(GradeLadder, gradeNameTexts, kFrontSetting)
                .TARVO_FIELD(GradeLadder, badgeTargets, kFrontSetting)
                .TARVO_FIELD(GradeLadder, currentMarkers, kFrontSetting)
                .TARVO_FIELD(GradeLadder, currentGrade, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(GradeLadder, Refresh);
        }

        // Two enumerations and the buttons of the menu. A button's choice is a setting, while what
        // it compares that choice with, such as current, value or index, is a run-time field.
        void RegisterMenuButtons(ScriptRegistration& r, const char* ns)
        {
            // For an enumeration the chain lists values in place of fields, pairing each name with
            // the enumerator itself, so the number comes from the header and is not repeated here.
            // An enumerator added there has no registered name until it gets a line here.
            r.Class<DifficultyChoice>(ns, "DifficultyChoice")
                .Value("Easy", DifficultyChoice::Easy)
                .Value("Normal", DifficultyChoice::Normal)
                .Value("Hard", DifficultyChoice::Hard)
                .Value("Insane", DifficultyChoice::Insane);
            // Five slots, numbered from 0 to 4 in their names. A sixth character would need an
            // entry here besides its enumerator.
            r.Class<CharacterSlot>(ns, "CharacterSlot")
                .Value("Character0", CharacterSlot::Character0)
                .Value("Character1", CharacterSlot::Character1)
                .Value("Character2", CharacterSlot::Character2)
                .Value("Character3", CharacterSlot::Character3)
                .Value("Character4", CharacterSlot::Character4);
            r.Class<DifficultyButton>(ns, "DifficultyButton")
                .TARVO_FIELD(DifficultyButton, difficulty, kFrontSetting)
                .TARVO_FIELD(DifficultyButton, selectedMarker, kFrontSetting)
                .TARVO_FIELD(DifficultyButton, current, kFrontRunTime)
                .TARVO_FIELD(DifficultyButton, value, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(DifficultyButton, Select)
                .TARVO_METHOD(DifficultyButton, Refresh);
            // The unlock rule is split over both kinds of field: whether a level is required, and
            // which one, are settings, but the resulting unlocked state is a run-time value and so
            // is not stored with the button.
            r.Class<CharacterSlotButton>(ns, "CharacterSlotButton")
                .TARVO_FIELD(CharacterSlotButton, character, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, selectedMarker, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, tintTarget, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, selectedColour, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, normalColour, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, unlockByLevel, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, unlockLevel, kFrontSetting)
                .TARVO_FIELD(CharacterSlotButton, current, kFrontRunTime)
                .TARVO_FIELD(CharacterSlotButton, index, kFrontRunTime)
                .TARVO_FIELD(CharacterSlotButton, unlocked, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(CharacterSlotButton, Select)
                .TARVO_METHOD(CharacterSlotButton, CheckUnlock)
                .TARVO_METHOD(CharacterSlotButton, Refresh);
            // The delay is a setting and the started flag a run-time value. Both Continue and
            // ContinueRoutine are registered, so either can be looked up by name.
            r.Class<GradeUpContinueButton>(ns, "GradeUpContinueButton")
                .TARVO_FIELD(GradeUpContinueButton, pressDelay, kFrontSetting)
                .TARVO_FIELD(GradeUpContinueButton, started, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(GradeUpContinueButton, Continue)
                .TARVO_METHOD(GradeUpContinueButton, ContinueRoutine);
            // Two scene names are kept apart: the one set on the button, and the composed one,
            // which is a run-time value and leaves the setting as it was entered.
            r.Class<LoadLevelButton>(ns, "LoadLevelButton")
                .TARVO_FIELD(LoadLevelButton, sceneName, kFrontSetting)
                .TARVO_FIELD(LoadLevelButton, pressDelay, kFrontSetting)
                .TARVO_FIELD(LoadLevelButton, composedSceneName, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(LoadLevelButton, Load);
            // No fields at all, so the whole description fits in one chain: the message methods
            // and the one method registered by name.
            r.Class<ResetLevelButton>(ns, "ResetLevelButton").MessageMethods().TARVO_METHOD(ResetLevelButton, ResetLevel);
        }

        // Pausing, resuming and leaving a level, followed by small buttons and switches with at
        // most two settings each.
        void RegisterPauseMenu(ScriptRegistration& r, const char* ns)
        {
            // Registered with two methods alone: it has neither fields nor message methods, unlike
            // the two buttons that follow.
            r.Class<PauseControl>(ns, "PauseControl").TARVO_METHOD(PauseControl, Pause).TARVO_METHOD(PauseControl, Resume);
            // The flag about the last frame is run-time state, and ResumeButton below has a
            // matching one for the running state. Neither is stored, so a loaded scene does not
            // bring back the pause state of an earlier one.
            r.Class<PauseButton>(ns, "PauseButton")
                .TARVO_FIELD(PauseButton, pausePanel, kFrontSetting)
                .TARVO_FIELD(PauseButton, firstControl, kFrontSetting)
                .TARVO_FIELD(PauseButton, panelAnimator, kFrontSetting)
                .TARVO_FIELD(PauseButton, pressDelay, kFrontSetting)
                .TARVO_FIELD(PauseButton, pausedLastFrame, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(PauseButton, Pause);
            r.Class<ResumeButton>(ns, "ResumeButton")
                .TARVO_FIELD(ResumeButton, pauseButton, kFrontSetting)
                .TARVO_FIELD(ResumeButton, pausePanel, kFrontSetting)
                .TARVO_FIELD(ResumeButton, secondPanel, kFrontSetting)
                .TARVO_FIELD(ResumeButton, panelAnimator, kFrontSetting)
                .TARVO_FIELD(ResumeButton, pressDelay, kFrontSetting)
                .TARVO_FIELD(ResumeButton, runningLastFrame, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(ResumeButton, Resume);
            // The used flag is not stored, so an exit button in a freshly loaded scene does not
            // start out as already used.
            r.Class<LevelExitButton>(ns, "LevelExitButton")
                .TARVO_FIELD(LevelExitButton, pressDelay, kFrontSetting)
                .TARVO_FIELD(LevelExitButton, used, kFrontRunTime)
                .MessageMethods()
                .TARVO_METHOD(LevelExitButton, Exit);
            r.Class<LoadSceneButton>(ns, "LoadSceneButton")
                .TARVO_FIELD(LoadSceneButton, sceneName, kFrontSetting)
                .TARVO_FIELD(LoadSceneButton, pressDelay, kFrontSetting)
                .MessageMethods()
                .TARVO_METHOD(LoadSceneButton, Load);
            r.Class<QuitButton>(ns, "QuitButton").MessageMethods().TARVO_METHOD(QuitButton, Quit);
            r.Class<OpenUrlButton>(ns, "OpenUrlButton").TARVO_FIELD(OpenUrlButton, url, kFrontSetting).MessageMethods().TARVO_METHOD(OpenUrlButton, Open);
            // One setting and the message methods, with no method registered by name.
            r.Class<UnlockAllLevels>(ns, "UnlockAllLevels").TARVO_FIELD(UnlockAllLevels, unlockOnStart, kFrontSetting).MessageMethods();
            r.Class<BonusCharacterSwitch>(ns, "BonusCharacterSwitch")
                .TARVO_FIELD(BonusCharacterSwitch, grantBonusCharacter, kFrontSetting)
                .TARVO_FIELD(BonusCharacterSwitch, summaryObject, kFrontSetting)
                .MessageMethods()
                .TARVO_METHOD(BonusCharacterSwitch, Apply);
        }
    }

    namespace
    {
        // This second unnamed namespace is the same one as above, since a source file has a single
        // unnamed namespace within each enclosing one. The two flag constants are therefore
        // visible here too.
        void RegisterActivation(ScriptRegistration& r, const char* ns)
        {
            // The target, the delay and the method that does the switching are described on this
            // class. The two types registered after it are given a name and nothing else, so a
            // field added for either of them would need an entry of its own.
            r.Class<DelayedActivation>(ns, "DelayedActivation")
                .TARVO_FIELD(DelayedActivation, target, kFrontSetting)
                .TARVO_FIELD(DelayedActivation, delay, kFrontSetting)
                .MessageMethods()
                .TARVO_METHOD(DelayedActivation, SwitchAfterDelay);
            r.Class<ActivateAfterDelay>(ns, "ActivateAfterDelay");
            r.Class<DeactivateAfterDelay>(ns, "DeactivateAfterDelay");
            // Holds the settings for both things a trigger can do, switching an object and playing
            // an animation, each with its own on/off field. All six are settings; no run-time
            // value is registered.
            r.Class<TriggerActivation>(ns, "TriggerActivation")
                .TARVO_FIELD(TriggerActivation, switchTarget, kFrontSetting)
                .TARVO_FIELD(TriggerActivation, target, kFrontSetting)
                .TARVO_FIELD(TriggerActivation, playAnimation, kFrontSetting)
                .TARVO_FIELD(TriggerActivation, animator, kFrontSetting)
                .TARVO_FIELD(TriggerActivation, boolParameterName, kFrontSetting)
                .TARVO_FIELD(TriggerActivation, destroyWhenComplete, kFrontSetting)
                .MessageMethods();
            r.Class<ActivateOnTrigger>(ns, "ActivateOnTrigger");
            r.Class<DeactivateOnTrigger>(ns, "DeactivateOnTrigger");
            // Like PauseControl, it is registered without message methods: one target and the
            // method that acts on it.
            r.Class<ActivateObject>(ns, "ActivateObject").TARVO_FIELD(ActivateObject, target, kFrontSetting).TARVO_METHOD(ActivateObject, Activate);
        }
    }

    // Every helper adds to the same registration object, so a group left out of this list would
    // stay unknown to the script runtime although its code is compiled in. A new group of screens
    // needs its call here.
    void RegisterFrontEnd(ScriptRegistration& r)
    {
        // One constant supplies the namespace for all the groups, so the types cannot end up under
        // different ones.
        const char* ns = GameTexts::kGameNamespace;
        RegisterProgression(r, ns);
        RegisterGradeScreens(r, ns);
        RegisterMenuButtons(r, ns);
        RegisterPauseMenu(r, ns);
        RegisterActivation(r, ns);
        // From here on the helpers are defined outside this source file; they take the same two
        // arguments and follow the five local groups.
        RegisterProgressionScreens(r, ns);
        RegisterStatisticsScreens(r, ns);
        RegisterMenuScreens(r, ns);
        RegisterSettingsScreens(r, ns);
        RegisterTitleScreens(r, ns);
        RegisterUtilityComponents(r, ns);
        RegisterRatingScreens(r, ns);
    }
}
