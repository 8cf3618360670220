// GUI groups: a clip pushed for the group's rectangle, and its background.
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIClip.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace TarvoEngine
{
    void GUI::BeginGroup(Rect position, const Ref<GUIContent>& content, const Ref<GUIStyle>& style)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(BeginGroupHint(), FocusType::Passive);
        if (content.GetObject() != GUIContent::get_none().GetObject() || style.GetObject() != GUIStyle::get_none().GetObject())
        {
            const Ref<Event> current = Event::get_current();
            if (current->get_type() == EventType::Repaint)
                style->Draw(position, content, id, false);
            else if (position.Contains(current->get_mousePosition()))
                GUIUtility::set_mouseUsed(true);
        }
        GUIClip::Internal_Push(position, Vector2(), Vector2(), false);
    }

    void GUI::EndGroup()
    {
        GUIUtility::CheckOnGUI();
        GUIClip::Internal_Pop();
    }
}
