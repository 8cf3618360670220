/*
 * Measures content in two steps: the width limits come from the style, and the height is worked
 * out later from the width stored in rect.
 */
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutWrapEntry.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace TarvoEngine
{
    void AutoLayoutWrapEntry::Ctor(const Ref<GUIStyle>& style, const Ref<GUIContent>& content, const Ref<Options>& options)
    {
        set_style(style.IsNull() ? GUIStyle::get_none() : style);
        this->content = New<GUIContent>(content);
        ApplyOptions(options);
        // Kept apart because CalcHeight overwrites minHeight and maxHeight; without these copies a
        // second call would take its own earlier result for a forced limit.
        forcedMinHeight = minHeight;
        forcedMaxHeight = maxHeight;
    }

    void AutoLayoutWrapEntry::CalcWidth()
    {
        if (minWidth != 0 && maxWidth != 0)
            return;
        float measuredMin = 0, measuredMax = 0;
        m_Style->CalcMinMaxWidth(content, &measuredMin, &measuredMax);
        if (minWidth == 0)
            minWidth = measuredMin;
        if (maxWidth == 0)
            maxWidth = measuredMax;
    }

    void AutoLayoutWrapEntry::CalcHeight()
    {
        if (forcedMinHeight != 0 && forcedMaxHeight != 0)
            return;
        // The width the horizontal pass has just given.
        const float height = m_Style->CalcHeight(content, rect.m_Width);
        // Forced limits of 20 and 0 with a measured height of 36 give 20 and 36.
        minHeight = forcedMinHeight != 0 ? forcedMinHeight : height;
        maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : height;
    }
}
