/*
 * Small scene components that do their work in the engine's Start, Update and OnGUI calls. Those
 * that hide, show, destroy or log act once in Start, so a preference changed afterwards has no
 * effect on them. The regenerator counts frame time in Update. The test panel keeps its values in
 * fields: Start and a key press fill them from PlayerPrefs, and an edit in OnGUI writes all four
 * back.
 */
#include "Scripts/Game/Actors/Props/Utilities.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Text/Environment.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Game/Panels/PanelTargets.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> UtilityText(const char* text) { return String::NewFromUTF8(text); }
    }

    void EnemyRegenerator::Update()
    {
        // Switched off, the timer keeps its value, so healing resumes partway through the
        // interval.
        if (!active)
            return;
        // The test comes before the addition, and a healing frame adds no time. With an interval
        // of 5 and frames of 0.5 s, frame 10 reaches exactly 5.0, frame 11 reaches 5.5 and frame
        // 12 heals.
        if (healTimer > healInterval)
        {
            enemyObject->GetComponent<Enemy>()->AddHealth(healAmount);
            healTimer = 0.0f;
        }
        else
            healTimer += Time::get_deltaTime();
    }

    // The delay counts from this Start, not from the target's creation.
    void DestroyAfterDelay::Start() { Object::Destroy(target, delay); }

    void HideIfRatingDeclined::Start()
    {
        // A missing key reads as 0, so the target stays as it is until a positive value has been
        // stored.
        if (PlayerPrefs::GetInt(UtilityText(GameTexts::kRatingDeclinedKey)) > 0)
            target->SetActive(false);
    }

    void InvokeOnObject::Start()
    {
        if (invokeOnStart)
            OpenLater(targetObject->GetComponent<PreviewOpener>());
    }

    // The upper bound of the integer Range is exclusive: with oneIn at 3 the draw is 1, 2 or 3,
    // and only 3 shows the target. With oneIn at 1 the draw can only be 1, so it is shown every
    // time.
    void RandomActivator::Start() { target->SetActive(Random::Range(1, oneIn + 1) == oneIn); }

    void HideUnlessCharacterFlag::Start()
    {
        // An unset flag reads as 0 and hides too. A set flag leaves the target's state alone and
        // does not activate it.
        if (PlayerPrefs::GetInt(LevelProgress::CharacterKey(characterIndex, GameTexts::kCharacterFlagSuffix)) == 0)
            target->SetActive(false);
    }

    void JoystickNameLogger::Start()
    {
        for (Ref<String> name : Input::GetJoystickNames())
            Debug::Log(Strings::Format(UtilityText(GameTexts::kControllerLogFormat), name));
        // Written even when the list was empty.
        Debug::Log(UtilityText(GameTexts::kControllersListedLog));
    }

    void PrefsTestPanel::Start()
    {
        // The text key stands for the whole set: while it exists nothing is saved, and other
        // missing keys get their fallbacks in Load.
        if (!PlayerPrefs::HasKey(UtilityText(GameTexts::kTestPanelTextKey)))
            Save();
        Load();
    }

    void PrefsTestPanel::Update()
    {
        if (Input::get_anyKeyDown())
            Load();
    }

    void PrefsTestPanel::Save()
    {
        PlayerPrefs::SetFloat(UtilityText(GameTexts::kTestPanelFloatKey), floatValue);
        // PlayerPrefs has no boolean type, so the flag is stored as one of two texts.
        PlayerPrefs::SetString(UtilityText(GameTexts::kTestPanelBoolKey), UtilityText(boolValue ? GameTexts::kTestPanelTrueText : GameTexts::kTestPanelFalseText));
        PlayerPrefs::SetInt(UtilityText(GameTexts::kTestPanelIntKey), intValue);
        PlayerPrefs::SetString(UtilityText(GameTexts::kTestPanelTextKey), textValue);
    }

    void PrefsTestPanel::Load()
    {
        Ref<String> trueText = UtilityText(GameTexts::kTestPanelTrueText);
        floatValue = PlayerPrefs::GetFloat(UtilityText(GameTexts::kTestPanelFloatKey), kDefaultFloat);
        // A missing key falls back to the true text and reads as true; any stored text other than
        // that one reads as false.
        boolValue = Strings::Equals(PlayerPrefs::GetString(UtilityText(GameTexts::kTestPanelBoolKey), trueText), trueText);
        intValue = PlayerPrefs::GetInt(UtilityText(GameTexts::kTestPanelIntKey), kDefaultInt);
        textValue = PlayerPrefs::GetString(UtilityText(GameTexts::kTestPanelTextKey), UtilityText(GameTexts::kTestPanelDefaultText));
    }

    Rect PrefsTestPanel::PanelArea(int32_t screenWidth, int32_t screenHeight)
    {
        // 225 and 200 are half the panel's size. At 1920 x 1080 the corner is 960 - 225 = 735 and
        // 540 - 200 = 340.
        return Rect(static_cast<float>(screenWidth / 2 - 225), static_cast<float>(screenHeight / 2 - 200), 450.0f, 400.0f);
    }

    Ref<String> PrefsTestPanel::Heading(int32_t platform)
    {
        Ref<String> text = UtilityText(GameTexts::kTestPanelHeadingStart);
        if (platform == 0)
            text = Strings::Concat(text, UtilityText(GameTexts::kTestPanelHeadingMiddle));
        text = Strings::Concat(text, UtilityText(GameTexts::kTestPanelHeadingEnd));
        // The pieces are joined first, so one Format call puts the line break into whichever of
        // them has the placeholder.
        return Strings::Format(text, Environment::get_NewLine());
    }

    void PrefsTestPanel::OnGUI()
    {
        constexpr float kPanelGap = 12.0f;
        const Ref<GUILayout::Options> none;
        GUILayout::BeginArea(PanelArea(Screen::get_width(), Screen::get_height()));
        GUILayout::BeginVertical(none);
        GUILayout::Label(Heading(Application::get_platform()), none);
        GUILayout::Space(kPanelGap);
        // The cast drops the fraction: 99.9 is shown as 99.
        GUILayout::Label(Strings::Concat(UtilityText(GameTexts::kTestPanelFloatPrefix), Strings::Concat(Int32::ToString(static_cast<int32_t>(floatValue)), UtilityText(GameTexts::kTestPanelFloatSuffix))), none);
        const float slid = GUILayout::HorizontalSlider(floatValue, 0.0f, 100.0f, none);
        // Each control returns its current value on every pass, so only a difference from the
        // field counts as an edit and is saved.
        if (!Mathf::Approximately(slid, floatValue))
        {
            floatValue = slid;
            Save();
        }
        GUILayout::Space(kPanelGap);
        const bool toggled = GUILayout::Toggle(boolValue, UtilityText(GameTexts::kTestPanelToggleCaption), none);
        if (toggled != boolValue)
        {
            boolValue = toggled;
            Save();
        }
        GUILayout::Space(kPanelGap);
        GUILayout::Label(Strings::Concat(UtilityText(GameTexts::kTestPanelIntPrefix), Int32::ToString(intValue)), none);
        GUILayout::Space(kPanelGap);
        GUILayout::Label(UtilityText(GameTexts::kTestPanelTextLabel), none);
        Ref<String> typed = GUILayout::TextField(textValue, none);
        if (!Strings::Equals(typed, textValue))
        {
            textValue = typed;
            Save();
        }
        GUILayout::EndVertical();
        GUILayout::EndArea();
    }
}
