/*
 * The Equals methods decide whether a Selectable setter sees a change, and so whether it
 * re-applies the look. A field added to a record has to be compared here too, or setting it alone
 * would be ignored.
 */
#include "Scripts/UI/Controls/SelectableRecords.h"

#include "Scripts/UI/Controls/Selectable.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    // The neighbours count even when the mode is not Explicit, so changing a stored one is always
    // a change.
    bool Navigation::Equals(const Navigation& other) const
    {
        return m_Mode == other.m_Mode && TE::Object::op_Equality(m_SelectOnUp, other.m_SelectOnUp) &&
            TE::Object::op_Equality(m_SelectOnDown, other.m_SelectOnDown) && TE::Object::op_Equality(m_SelectOnLeft, other.m_SelectOnLeft) &&
            TE::Object::op_Equality(m_SelectOnRight, other.m_SelectOnRight);
    }

    bool TransitionColors::Equals(const TransitionColors& other) const
    {
        return TE::Color::op_Equality(m_NormalColor, other.m_NormalColor) && TE::Color::op_Equality(m_HighlightedColor, other.m_HighlightedColor) &&
            TE::Color::op_Equality(m_PressedColor, other.m_PressedColor) && TE::Color::op_Equality(m_DisabledColor, other.m_DisabledColor) &&
            m_ColorMultiplier == other.m_ColorMultiplier && m_FadeDuration == other.m_FadeDuration;
    }

    bool SpriteState::Equals(const SpriteState& other) const
    {
        return TE::Object::op_Equality(m_HighlightedSprite, other.m_HighlightedSprite) && TE::Object::op_Equality(m_PressedSprite, other.m_PressedSprite) &&
            TE::Object::op_Equality(m_DisabledSprite, other.m_DisabledSprite);
    }

    // Gives every look a trigger name from the start, so a new Selectable has names to fire before
    // anyone sets them.
    void TransitionTriggers::Ctor()
    {
        m_NormalTrigger = String::NewFromUTF8(UITexts::kNormalTrigger);
        m_HighlightedTrigger = String::NewFromUTF8(UITexts::kHighlightedTrigger);
        m_PressedTrigger = String::NewFromUTF8(UITexts::kPressedTrigger);
        m_DisabledTrigger = String::NewFromUTF8(UITexts::kDisabledTrigger);
    }
}
