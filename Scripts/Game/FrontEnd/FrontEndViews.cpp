/*
 * Reads character values from the preferences and writes texts, sprites, colours and bar lengths
 * to UI elements. The setters skip a null element, so a screen may leave one unassigned.
 */
#include "Scripts/Game/FrontEnd/FrontEndViews.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame::FrontEndViews
{
    using namespace TarvoEngine;

    Ref<String> Utf16(const char* text) { return String::NewFromUTF8(text); }

    int32_t SelectedCharacter() { return PlayerPrefs::GetInt(Utf16(GameTexts::kSelectedCharacterKey)); }

    int32_t CharacterValue(int32_t character, const char* suffix) { return PlayerPrefs::GetInt(LevelProgress::CharacterKey(character, suffix)); }

    int32_t AvailablePoints(int32_t character)
    {
        // Points are not stored as a balance: 12 earned and 5 spent leave 7.
        return CharacterValue(character, GameTexts::kCharacterEarnedSuffix) - CharacterValue(character, GameTexts::kCharacterSpentSuffix);
    }

    void SetText(const Ref<TarvoUI::Text>& text, const Ref<String>& value)
    {
        if (text)
            text->set_text(value);
    }

    void SetNumber(const Ref<TarvoUI::Text>& text, int32_t value) { SetText(text, Strings::Format(Utf16("{0}"), value)); }

    void ShowSprite(const Ref<Component>& holder, const Ref<Sprite>& sprite)
    {
        if (!holder)
            return;
        // The holder may be any component; the image is looked up on its object, and without one
        // nothing happens.
        if (Ref<TarvoUI::Image> image = holder->GetComponent<TarvoUI::Image>())
            image->set_sprite(sprite);
    }

    void SetColour(const Ref<TarvoUI::Graphic>& graphic, Color colour)
    {
        if (graphic)
            graphic->set_color(colour);
    }

    float XpProgress(int32_t xp, int32_t currentThreshold, int32_t nextThreshold)
    {
        // Equal thresholds leave no range to divide by, so the bar counts as full.
        if (nextThreshold == currentThreshold)
            return 1.0f;
        // With thresholds 100 and 250, 175 xp gives 75 / 150 = 0.5. Values outside the range are
        // clamped to 0 or 1.
        const float progress = static_cast<float>(xp - currentThreshold) / static_cast<float>(nextThreshold - currentThreshold);
        return progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
    }

    void ShowProgress(const Ref<TarvoUI::Graphic>& bar, float progress)
    {
        // The fill is shown by scaling the bar's width.
        if (bar)
            bar->get_rectTransform()->set_localScale(Vector3(progress, 1.0f, 0.0f));
    }
}
