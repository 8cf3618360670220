#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace TarvoEngine
{
    Ref<GUIStyle> GUILayoutUtility::get_spaceStyle()
    {
        if (!s_SpaceStyle)
            s_SpaceStyle = New<GUIStyle>();
        Ref<GUIStyle> style = s_SpaceStyle;
        style->set_stretchWidth(false);
        return style;
    }
}
