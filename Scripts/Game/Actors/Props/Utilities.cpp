#include "Scripts/Game/Actors/Props/Utilities.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> UtilityText(const char* text) { return String::NewFromUTF8(text); }
    }

    void EnemyRegenerator::Update()
    {
        if (!active)
            return;
        if (healTimer > healInterval)
        {
            enemyObject->GetComponent<Enemy>()->AddHealth(healAmount);
            healTimer = 0.0f;
        }
        else
            healTimer += Time::get_deltaTime();
    }

    void DestroyAfterDelay::Start() { Object::Destroy(target, delay); }

    void HideIfRatingDeclined::Start()
    {
        if (PlayerPrefs::GetInt(UtilityText(GameTexts::kRatingDeclinedKey)) > 0)
            target->SetActive(false);
    }

    void RandomActivator::Start() { target->SetActive(Random::Range(1, oneIn + 1) == oneIn); }

    void HideUnlessCharacterFlag::Start()
    {
        if (PlayerPrefs::GetInt(LevelProgress::CharacterKey(characterIndex, GameTexts::kCharacterFlagSuffix)) == 0)
            target->SetActive(false);
    }

    void JoystickNameLogger::Start()
    {
        for (Ref<String> name : Input::GetJoystickNames())
            Debug::Log(Strings::Format(UtilityText(GameTexts::kControllerLogFormat), name));
        Debug::Log(UtilityText(GameTexts::kControllersListedLog));
    }

    void PrefsTestPanel::Start()
    {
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
        PlayerPrefs::SetString(UtilityText(GameTexts::kTestPanelBoolKey), UtilityText(boolValue ? GameTexts::kTestPanelTrueText : GameTexts::kTestPanelFalseText));
        PlayerPrefs::SetInt(UtilityText(GameTexts::kTestPanelIntKey), intValue);
        PlayerPrefs::SetString(UtilityText(GameTexts::kTestPanelTextKey), textValue);
    }

    void PrefsTestPanel::Load()
    {
        Ref<String> trueText = UtilityText(GameTexts::kTestPanelTrueText);
        floatValue = PlayerPrefs::GetFloat(UtilityText(GameTexts::kTestPanelFloatKey), kDefaultFloat);
        boolValue = Strings::Equals(PlayerPrefs::GetString(UtilityText(GameTexts::kTestPanelBoolKey), trueText), trueText);
        intValue = PlayerPrefs::GetInt(UtilityText(GameTexts::kTestPanelIntKey), kDefaultInt);
        textValue = PlayerPrefs::GetString(UtilityText(GameTexts::kTestPanelTextKey), UtilityText(GameTexts::kTestPanelDefaultText));
    }
}
