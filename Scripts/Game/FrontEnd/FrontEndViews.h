#pragma once
// What the progression, statistics and menu screens share: the selected
// character and its keys as the preferences hold them, the UI writes they
// make (each skipped while its element is not set, as the screens' optional
// references are), the XP bar's progress and the click listener on the
// button of a component's own object.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Controls/Button.h"

namespace TarvoUI
{
    class Graphic;
    class Text;
}

namespace TarvoGame::FrontEndViews
{
    Ref<String> Utf16(const char* text);

    int32_t SelectedCharacter();
    // The int key of the character formed by the prefix, its index and the
    // suffix (0 when absent).
    int32_t CharacterValue(int32_t character, const char* suffix);
    // Earned minus spent points.
    int32_t AvailablePoints(int32_t character);

    void SetText(const Ref<TarvoUI::Text>& text, const Ref<String>& value);
    // The number in decimal.
    void SetNumber(const Ref<TarvoUI::Text>& text, int32_t value);
    // The sprite of the Image on the holder's object.
    void ShowSprite(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite);
    void SetColour(const Ref<TarvoUI::Graphic>& graphic, TarvoEngine::Color colour);

    // The share of the way from the current grade's threshold to the next
    // that xp has come, 0 to 1; full when the two thresholds are equal.
    float XpProgress(int32_t xp, int32_t currentThreshold, int32_t nextThreshold);
    // The bar's rect transform scaled to (progress, 1, 0).
    void ShowProgress(const Ref<TarvoUI::Graphic>& bar, float progress);

    // Registers Method (a registered, parameterless method) of the
    // component as a click listener of the Button on its own object.
    template<auto Method, class T>
    void ListenToOwnButton(T* component)
    {
        component->template GetComponent<TarvoUI::Button>()->get_onClick()->AddListener(TarvoEngine::Events::TarvoAction<>::template Bind<Method>(RefTo(component)));
    }
}
