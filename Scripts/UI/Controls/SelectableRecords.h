/*
 * Selectable holds the three structs by value and hands out copies, so an edited copy takes effect
 * only when it is passed back to the matching setter, which compares it with Equals. The trigger
 * record is a shared script object instead: changing a name on it acts in place and refreshes
 * nothing until a trigger is next fired. The default field values are the look and navigation a
 * new control starts with.
 */
#pragma once
// The records a selectable control keeps: its navigation (mode and explicit
// neighbours), the tint of each look, the sprite of each look, and the
// animator trigger of each look.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // A forward declaration is enough for the references below. Selectable.h includes this header,
    // so including it here would make a cycle.
    class Selectable;

    // Bit 0: the search runs horizontally; bit 1: vertically.
    enum class NavigationMode : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        // Both axis bits together, 1 | 2, so the search answers all four directions.
        Automatic = 3,
        // Has neither axis bit, so the stored neighbours are used and no search runs, even where a
        // neighbour is null.
        Explicit = 4
    };

    // Exactly one kind acts at a time; the records of the other kinds are kept but not shown.
    enum class TransitionKind : int32_t
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3
    };

    enum class InteractionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        // Selectable passes this to ApplyState but does not store it as the current state, so
        // get_currentState() does not report it.
        Disabled = 3
    };

    // The four neighbours matter only in Explicit mode. They are kept in the other modes, so
    // switching back finds them again.
    struct Navigation
    {
        TARVO_STRUCT_NAMED(Navigation, "Navigation", UITexts::kUINamespace, UITexts::kUIImage)

        NavigationMode get_mode() const { return m_Mode; }
        void set_mode(NavigationMode value) { m_Mode = value; }
        Ref<Selectable> get_selectOnUp() const { return m_SelectOnUp; }
        void set_selectOnUp(const Ref<Selectable>& value) { m_SelectOnUp = value; }
        Ref<Selectable> get_selectOnDown() const { return m_SelectOnDown; }
        void set_selectOnDown(const Ref<Selectable>& value) { m_SelectOnDown = value; }
        Ref<Selectable> get_selectOnLeft() const { return m_SelectOnLeft; }
        void set_selectOnLeft(const Ref<Selectable>& value) { m_SelectOnLeft = value; }
        Ref<Selectable> get_selectOnRight() const { return m_SelectOnRight; }
        void set_selectOnRight(const Ref<Selectable>& value) { m_SelectOnRight = value; }
        // Automatic mode with no stored neighbours.
        static Navigation get_defaultNavigation() { return Navigation(); }
        // Equal modes and neighbours equal under the engine's object equality.
        bool Equals(const Navigation& other) const;

        NavigationMode m_Mode = NavigationMode::Automatic;
        Ref<Selectable> m_SelectOnUp;
        Ref<Selectable> m_SelectOnDown;
        Ref<Selectable> m_SelectOnLeft;
        Ref<Selectable> m_SelectOnRight;
    };

    // The tint shown is the state's colour times the multiplier, faded in over the fade duration.
    // These are read only when the transition is ColorTint.
    struct TransitionColors
    {
        TARVO_STRUCT_NAMED(TransitionColors, "TransitionColors", UITexts::kUINamespace, UITexts::kUIImage)

        TarvoEngine::Color get_normalColor() const { return m_NormalColor; }
        void set_normalColor(TarvoEngine::Color value) { m_NormalColor = value; }
        TarvoEngine::Color get_highlightedColor() const { return m_HighlightedColor; }
        void set_highlightedColor(TarvoEngine::Color value) { m_HighlightedColor = value; }
        TarvoEngine::Color get_pressedColor() const { return m_PressedColor; }
        void set_pressedColor(TarvoEngine::Color value) { m_PressedColor = value; }
        TarvoEngine::Color get_disabledColor() const { return m_DisabledColor; }
        void set_disabledColor(TarvoEngine::Color value) { m_DisabledColor = value; }
        float get_colorMultiplier() const { return m_ColorMultiplier; }
        void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
        float get_fadeDuration() const { return m_FadeDuration; }
        void set_fadeDuration(float value) { m_FadeDuration = value; }
        static TransitionColors get_defaultColors() { return TransitionColors(); }
        // The colours under the engine's colour equality, the multiplier and
        // the fade exactly.
        bool Equals(const TransitionColors& other) const;

        TarvoEngine::Color m_NormalColor = TarvoEngine::Color(1, 1, 1, 1);
        // A light grey of about 0.96, so a highlighted control darkens only slightly from the
        // white normal tint.
        TarvoEngine::Color m_HighlightedColor = TarvoEngine::Color(245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1);
        TarvoEngine::Color m_PressedColor = TarvoEngine::Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1);
        // The same grey as pressed, but about half transparent (128 / 255 is roughly 0.5), which
        // tells the two apart.
        TarvoEngine::Color m_DisabledColor = TarvoEngine::Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f);
        // 1 leaves the colours as they are.
        float m_ColorMultiplier = 1;
        // Used for ordinary state changes; an instant change, such as the one on enabling, passes
        // 0 instead.
        float m_FadeDuration = 0.1f;
    };

    // No sprite for the normal look: it removes the override sprite.
    struct SpriteState
    {
        TARVO_STRUCT_NAMED(SpriteState, "SpriteState", UITexts::kUINamespace, UITexts::kUIImage)

        Ref<TarvoEngine::Sprite> get_highlightedSprite() const { return m_HighlightedSprite; }
        void set_highlightedSprite(const Ref<TarvoEngine::Sprite>& value) { m_HighlightedSprite = value; }
        Ref<TarvoEngine::Sprite> get_pressedSprite() const { return m_PressedSprite; }
        void set_pressedSprite(const Ref<TarvoEngine::Sprite>& value) { m_PressedSprite = value; }
        Ref<TarvoEngine::Sprite> get_disabledSprite() const { return m_DisabledSprite; }
        void set_disabledSprite(const Ref<TarvoEngine::Sprite>& value) { m_DisabledSprite = value; }
        // Compares which sprites are referenced, under the engine's object equality.
        bool Equals(const SpriteState& other) const;

        Ref<TarvoEngine::Sprite> m_HighlightedSprite;
        Ref<TarvoEngine::Sprite> m_PressedSprite;
        Ref<TarvoEngine::Sprite> m_DisabledSprite;
    };

    // A script object rather than a struct, so controls given the same instance share its names
    // and see each other's changes.
    class TransitionTriggers : public ScriptObject
    {
        TARVO_CLASS_NAMED(TransitionTriggers, ScriptObject, "TransitionTriggers", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        Ref<String> get_normalTrigger() const { return m_NormalTrigger; }
        // Does not touch the animator; the new name is used the next time this look is applied.
        void set_normalTrigger(const Ref<String>& value) { m_NormalTrigger = value; }
        Ref<String> get_highlightedTrigger() const { return m_HighlightedTrigger; }
        void set_highlightedTrigger(const Ref<String>& value) { m_HighlightedTrigger = value; }
        Ref<String> get_pressedTrigger() const { return m_PressedTrigger; }
        void set_pressedTrigger(const Ref<String>& value) { m_PressedTrigger = value; }
        Ref<String> get_disabledTrigger() const { return m_DisabledTrigger; }
        void set_disabledTrigger(const Ref<String>& value) { m_DisabledTrigger = value; }

        // With a null or empty name, FireTrigger returns before its resets, so entering that look
        // leaves the animator as it was.
        Ref<String> m_NormalTrigger;
        Ref<String> m_HighlightedTrigger;
        Ref<String> m_PressedTrigger;
        Ref<String> m_DisabledTrigger;
    };
}
