// The selection grid: cells in rows of xCount inside one rectangle, the
// first, middle and last cells in styles of their own so a row can be
// drawn as one bar. A press on the grid takes the hot control, the release
// anywhere selects the nearest cell; the grid itself keeps no state.
#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIClip.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace TarvoEngine
{
namespace
{
    // Nearest integer, halves to the even neighbour.
    float Nearest(float value) { return std::nearbyint(value); }

    const Ref<GUIStyle>& CellStyle(int32_t index, int32_t count, const Ref<GUIStyle>& style, const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle,
        const Ref<GUIStyle>& lastStyle)
    {
        if (count == 1)
            return style;
        if (index == 0)
            return firstStyle;
        return index == count - 1 ? lastStyle : midStyle;
    }

    int32_t RowSpacing(const Ref<GUIStyle>& style)
    {
        const Ref<RectOffset> margin = style->get_margin();
        return std::max(margin->get_top(), margin->get_bottom());
    }

    // Hover follows the pointer only while no other control is pressed, and
    // in a disabled GUI only for the grid's own press.
    bool CellHovered(int32_t index, int32_t mouseOver, int32_t id)
    {
        const int32_t hot = GUIUtility::get_hotControl();
        return index == mouseOver && (GUI::get_enabled() || hot == id) && (hot == id || hot == 0);
    }

    void RepaintGrid(Rect position, int32_t selected, const Ref<Array<Ref<GUIContent>>>& contents, int32_t xCount, float elemWidth, float elemHeight,
        const Ref<GUIStyle>& style, const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle, int32_t id)
    {
        GUIClip::Internal_Push(position, Vector2(), Vector2(), false);
        const Rect local(0, 0, position.get_width(), position.get_height());
        const int32_t count = contents->GetLength();
        const Ref<Array<Rect>> cells = GUI::CalcMouseRects(local, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle);
        const Vector2 mouse = Event::get_current()->get_mousePosition();
        const bool hot = GUIUtility::get_hotControl() == id;
        const int32_t mouseOver = GUI::GetButtonGridMouseSelection(cells, mouse, hot);
        GUIUtility::set_mouseUsed(GUIUtility::get_mouseUsed() || local.Contains(mouse));
        for (int32_t i = 0; i < count; ++i)
        {
            if (i == selected)
                continue;
            const Ref<GUIStyle>& cellStyle = CellStyle(i, count, style, firstStyle, midStyle, lastStyle);
            cellStyle->Draw((*cells)[i], contents->Get(i), CellHovered(i, mouseOver, id), hot && GUI::get_enabled(), false, false);
        }
        if (selected >= 0 && selected < count)
        {
            const Ref<GUIStyle>& cellStyle = CellStyle(selected, count, style, firstStyle, midStyle, lastStyle);
            cellStyle->Draw((*cells)[selected], contents->Get(selected), CellHovered(selected, mouseOver, id), hot, true, false);
        }
        if (mouseOver >= 0)
            GUI::set_tooltip(contents->Get(mouseOver)->get_tooltip());
        GUIClip::Internal_Pop();
    }
}

int32_t GUI::SelectionGrid(Rect position, int32_t selected, const Ref<Array<Ref<String>>>& texts, int32_t xCount)
{
    return SelectionGrid(position, selected, GUIContent::Temp(texts), xCount, Ref<GUIStyle>());
}

int32_t GUI::SelectionGrid(Rect position, int32_t selected, const Ref<Array<Ref<GUIContent>>>& contents, int32_t xCount, const Ref<GUIStyle>& style)
{
    const Ref<GUIStyle> cellStyle = style.IsNull() ? get_skin()->get_button() : style;
    return DoButtonGrid(position, selected, contents, xCount, cellStyle, cellStyle, cellStyle, cellStyle);
}

int32_t GUI::DoButtonGrid(Rect position, int32_t selected, const Ref<Array<Ref<GUIContent>>>& contents, int32_t xCount, const Ref<GUIStyle>& style,
    const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle)
{
    GUIUtility::CheckOnGUI();
    const int32_t count = contents->GetLength();
    if (count == 0)
        return selected;
    if (xCount <= 0)
    {
        Debug::LogWarning(String::NewFromUTF8(IMGUITexts::kButtonGridNoColumns));
        return selected;
    }
    const int32_t id = GUIUtility::GetControlID(ButtonGridHint(), FocusType::Passive, position);
    const int32_t rows = count / xCount + (count % xCount != 0 ? 1 : 0);
    const float rowSpacing = float(RowSpacing(style));
    const float totalHorizSpacing = float(CalcTotalHorizSpacing(xCount, firstStyle, midStyle, lastStyle));
    const float elemWidth = style->get_fixedWidth() != 0 ? style->get_fixedWidth() : (position.get_width() - totalHorizSpacing) / float(xCount);
    const float elemHeight = style->get_fixedHeight() != 0 ? style->get_fixedHeight() : (position.get_height() - rowSpacing * float(rows - 1)) / float(rows);
    const Ref<Event> current = Event::get_current();
    const auto cellAtMouse = [&]() {
        return GetButtonGridMouseSelection(CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle),
            current->get_mousePosition(), true);
    };
    switch (current->GetTypeForControl(id))
    {
        case EventType::MouseDown:
            if (position.Contains(current->get_mousePosition()) && cellAtMouse() != -1)
            {
                GUIUtility::set_hotControl(id);
                current->Use();
            }
            return selected;
        case EventType::MouseUp:
        {
            if (GUIUtility::get_hotControl() != id)
                return selected;
            GUIUtility::set_hotControl(0);
            current->Use();
            const int32_t cell = cellAtMouse();
            set_changed(true);
            return cell;
        }
        case EventType::MouseDrag:
            if (GUIUtility::get_hotControl() == id)
                current->Use();
            return selected;
        case EventType::Repaint:
            RepaintGrid(position, selected, contents, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, id);
            return selected;
        default: return selected;
    }
}

int32_t GUI::CalcTotalHorizSpacing(int32_t xCount, const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle)
{
    if (xCount < 2)
        return 0;
    const Ref<RectOffset> first = firstStyle->get_margin(), mid = midStyle->get_margin(), last = lastStyle->get_margin();
    if (xCount == 2)
        return std::max(first->get_right(), last->get_left());
    return std::max(first->get_right(), mid->get_left()) + std::max(mid->get_left(), mid->get_right()) * (xCount - 3)
        + std::max(mid->get_right(), last->get_left());
}

Ref<Array<Rect>> GUI::CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth, float elemHeight, const Ref<GUIStyle>& style,
    const Ref<GUIStyle>& firstStyle, const Ref<GUIStyle>& midStyle, const Ref<GUIStyle>& lastStyle)
{
    const Ref<Array<Rect>> cells = Array<Rect>::New(std::max(count, 0));
    float x = position.get_xMin(), y = position.get_yMin();
    int32_t column = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Rect cell(x, y, elemWidth, elemHeight);
        cell.set_width(Nearest(cell.get_xMax()) - Nearest(cell.get_x()));
        cell.set_x(Nearest(cell.get_x()));
        (*cells)[i] = cell;
        const Ref<GUIStyle>& current = CellStyle(i, count, style, firstStyle, midStyle, lastStyle);
        const Ref<GUIStyle>& next = i == count - 2 ? lastStyle : midStyle;
        x += elemWidth + float(std::max(current->get_margin()->get_right(), next->get_margin()->get_left()));
        if (++column == xCount)
        {
            column = 0;
            x = position.get_xMin();
            y += elemHeight + float(RowSpacing(style));
        }
    }
    return cells;
}

int32_t GUI::GetButtonGridMouseSelection(const Ref<Array<Rect>>& buttonRects, Vector2 mousePos, bool findNearest)
{
    const int32_t count = buttonRects->GetLength();
    for (int32_t i = 0; i < count; ++i)
        if ((*buttonRects)[i].Contains(mousePos))
            return i;
    if (!findNearest)
        return -1;
    float best = 10000000.0f;
    int32_t nearest = -1;
    for (int32_t i = 0; i < count; ++i)
    {
        const Rect cell = (*buttonRects)[i];
        const float dx = mousePos.x - std::clamp(mousePos.x, cell.get_xMin(), cell.get_xMax());
        const float dy = mousePos.y - std::clamp(mousePos.y, cell.get_yMin(), cell.get_yMax());
        const float distance = dx * dx + dy * dy;
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}
}
