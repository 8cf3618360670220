/*
 * Clamps loaded sizes, the font size first because both best-fit bounds are then clamped against
 * its repaired value.
 */
#include "Scripts/UI/Graphics/TextFontSettings.h"

#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoUI
{
    void TextFontSettings::OnAfterDeserialize()
    {
        m_FontSize = TarvoEngine::Mathf::Clamp(m_FontSize, 0, kMaxFontSize);
        m_MinSize = TarvoEngine::Mathf::Clamp(m_MinSize, 0, m_FontSize);
        m_MaxSize = TarvoEngine::Mathf::Clamp(m_MaxSize, m_FontSize, kMaxFontSize);
    }
}
