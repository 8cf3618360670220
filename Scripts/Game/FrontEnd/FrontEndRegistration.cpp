#include "Scripts/Game/FrontEnd/FrontEndRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/FrontEndUi.h"
#include "Scripts/Game/Level/LevelNeighbours.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kFrontSetting = kFieldPublic;
        constexpr uint32_t kFrontRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterProgression(ScriptRegistration& r, const char* ns)
        {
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

        void ShowGroupText(const Ref<TarvoEngine::Component>& textGroup, const Ref<String>& text)
        {
            if (Ref<HealthMeter> meter = As<HealthMeter>(textGroup))
                meter->set_MessageText(text);
        }
    }

    void RegisterFrontEnd(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterProgression(r, ns);
    }

    void FillFrontEndLevelNeighbours()
    {
        LevelNeighbours& neighbours = GetLevelNeighbours();
        neighbours.setGroupText = &ShowGroupText;
        neighbours.getUiText = &Ui::GetText;
        neighbours.setUiText = &Ui::SetText;
    }
}
