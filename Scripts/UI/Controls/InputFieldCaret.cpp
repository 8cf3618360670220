// The input field's caret movement (whole text, characters, words, lines),
// the line operations over a generator, the hit test from a local point to
// a character, and the pointer's press, drag and held-outside scrolling.
#include <algorithm>
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/InputFieldText.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;
    using namespace InputFieldText;

    namespace
    {
        // Seconds between two steps while the pointer is held outside: at most about ten lines a
        // second in a multi-line field and twenty characters a second in a single-line one.
        constexpr float kMultiLineDragStep = 0.1f;
        constexpr float kSingleLineDragStep = 0.05f;

        bool IsWordSeparator(char16_t c) { return std::find(std::begin(UITexts::kWordSeparators), std::end(UITexts::kWordSeparators), c) != std::end(UITexts::kWordSeparators); }
    }

    // Each setter clamps for itself, so an out-of-range value still leaves both ends equal.
    // Neither redraws anything.
    void InputField::set_caretPosition(int32_t value)
    {
        set_selectionAnchorPosition(value);
        set_selectionFocusPosition(value);
    }

    // Takes a raw index. During a composition the getter adds the composition's length, so a write
    // is refused then instead of mixing the two scales.
    void InputField::set_selectionAnchorPosition(int32_t value)
    {
        if (Length(CompositionString()) != 0)
            return;
        m_CaretPosition = value;
        ClampPos(m_CaretPosition);
    }

    // Does not look at the anchor, so it may put the moving end on either side of it and thereby
    // create, flip or empty a selection.
    void InputField::set_selectionFocusPosition(int32_t value)
    {
        if (Length(CompositionString()) != 0)
            return;
        m_CaretSelectPosition = value;
        ClampPos(m_CaretSelectPosition);
    }

    void InputField::MoveTextStart(bool shift)
    {
        if (shift)
            SetCaretSelectPositionInternal(0);
        else
        {
            SetCaretPositionInternal(0);
            // Copies the anchor as its setter left it instead of passing 0 again, so both ends
            // agree even when the setter adjusted the value.
            SetCaretSelectPositionInternal(CaretPositionInternal());
        }
        // Needed here because callers of this method need not refresh the label themselves, unlike
        // callers of MoveLeft and its siblings.
        UpdateLabel();
    }

    void InputField::MoveTextEnd(bool shift)
    {
        // Length of the whole string, not of the shown slice, so the caret can land beyond what is
        // visible until the label is updated.
        const int32_t length = Length(m_Text);
        if (shift)
            SetCaretSelectPositionInternal(length);
        else
        {
            SetCaretPositionInternal(length);
            SetCaretSelectPositionInternal(CaretPositionInternal());
        }
        UpdateLabel();
    }

    // Searches left for a separator and returns the position just behind it, or 0 without one. In
    // "abc def" a caret at 6 finds the space at 3 and gives 4.
    int32_t InputField::PreviousWordStart()
    {
        // Skips the unit directly left of the caret. From 4 in "abc def" a search starting at 3
        // would meet the space at once and return 4 again; starting at 2 it gets to 0.
        const int32_t from = CaretSelectPositionInternal() - 2;
        if (from < 0)
            return 0;
        const std::u16string units = Units(m_Text);
        // With a composition pending the internal position can lie beyond m_Text, so the start is
        // cut to the last unit. For an empty text that is -1 and the loop does not run.
        for (int32_t i = std::min(from, int32_t(units.size()) - 1); i >= 0; --i)
            if (IsWordSeparator(units[size_t(i)]))
                return i + 1;
        return 0;
    }

    // Returns the position just behind the next separator, or the length without one. In "abc def"
    // a caret at 0 gives 4 and a caret at 6 gives 7.
    int32_t InputField::NextWordStart()
    {
        const std::u16string units = Units(m_Text);
        const int32_t length = int32_t(units.size());
        // Begins one past the caret, so a separator right at the caret is stepped over and does
        // not count as the next one.
        const int32_t from = CaretSelectPositionInternal() + 1;
        if (from >= length)
            return length;
        for (int32_t i = std::max(0, from); i < length; ++i)
            if (IsWordSeparator(units[size_t(i)]))
                return i + 1;
        return length;
    }

    void InputField::MoveLeft(bool shift, bool word)
    {
        // Without shift a selection collapses to its lower end and the key is used up: 1..4
        // becomes 1, not 0, and word is ignored.
        if (HasSelection() && !shift)
        {
            const int32_t start = std::min(CaretPositionInternal(), CaretSelectPositionInternal());
            SetCaretPositionInternal(start);
            SetCaretSelectPositionInternal(start);
            return;
        }
        // At position 0 this is -1; the setters are relied on to turn it back into 0.
        const int32_t target = word ? PreviousWordStart() : CaretSelectPositionInternal() - 1;
        if (!shift)
            SetCaretPositionInternal(target);
        SetCaretSelectPositionInternal(target);
    }

    void InputField::MoveRight(bool shift, bool word)
    {
        // Mirror of MoveLeft: 1..4 collapses to its upper end 4 and no step follows.
        if (HasSelection() && !shift)
        {
            const int32_t end = std::max(CaretPositionInternal(), CaretSelectPositionInternal());
            SetCaretPositionInternal(end);
            SetCaretSelectPositionInternal(end);
            return;
        }
        // At the end of the text this is one past the length, which the setters have to cut back.
        const int32_t target = word ? NextWordStart() : CaretSelectPositionInternal() + 1;
        if (!shift)
            SetCaretPositionInternal(target);
        SetCaretSelectPositionInternal(target);
    }

    void InputField::MoveUp(bool shift, bool toFirst)
    {
        // Unlike MoveLeft, this goes on after collapsing: the line move below starts from the
        // lower end of the old selection. The collapse must come first, because the target is
        // computed from the position it stores.
        if (HasSelection() && !shift)
        {
            const int32_t start = std::min(CaretPositionInternal(), CaretSelectPositionInternal());
            SetCaretPositionInternal(start);
            SetCaretSelectPositionInternal(start);
        }
        const int32_t target = get_multiLine() ? PositionOnLineAbove(CaretSelectPositionInternal(), toFirst) : 0;
        if (!shift)
            SetCaretPositionInternal(target);
        SetCaretSelectPositionInternal(target);
    }

    void InputField::MoveDown(bool shift, bool toLast)
    {
        // Collapses to the upper end and then still moves down from there, so the old selection's
        // last line is the starting line.
        if (HasSelection() && !shift)
        {
            const int32_t end = std::max(CaretPositionInternal(), CaretSelectPositionInternal());
            SetCaretPositionInternal(end);
            SetCaretSelectPositionInternal(end);
        }
        const int32_t target = get_multiLine() ? PositionOnLineBelow(CaretSelectPositionInternal(), toLast) : Length(m_Text);
        if (!shift)
            SetCaretPositionInternal(target);
        SetCaretSelectPositionInternal(target);
    }

    // Picks the first character on the previous line whose x is at or right of the caret's x, or
    // that line's end when it is shorter. Both x values come from one generator, so no scaling is
    // needed.
    int32_t InputField::PositionOnLineAbove(int32_t pos, bool toFirst)
    {
        const Ref<TE::TextGenerator>& generator = m_InputTextGenerator;
        // Keeps get_Item(pos) below within the laid-out characters. Without a usable layout the
        // move goes to the start of the text.
        if (generator.IsNull() || pos >= generator->get_characterCount())
            return 0;
        const int32_t line = LineOfCharacter(pos, generator);
        // Also catches the -1 that LineOfCharacter returns when the generator has no lines.
        if (line <= 0)
            return toFirst ? 0 : pos;
        Ref<List<TE::UICharInfo>> characters = generator->get_characters();
        const float x = characters->get_Item(pos).cursorPos.x;
        const int32_t end = LineStart(generator, line) - 1;
        for (int32_t i = LineStart(generator, line - 1); i < end; ++i)
            if (characters->get_Item(i).cursorPos.x >= x)
                return i;
        return end;
    }

    int32_t InputField::PositionOnLineBelow(int32_t pos, bool toLast)
    {
        const Ref<TE::TextGenerator>& generator = m_InputTextGenerator;
        // A position past the visible characters has no line to start from, so it counts as being
        // at the bottom and goes to the end of the text.
        if (generator.IsNull() || pos >= generator->get_characterCountVisible())
            return Length(m_Text);
        const int32_t line = LineOfCharacter(pos, generator);
        if (line + 1 >= generator->get_lineCount())
            return toLast ? Length(m_Text) : pos;
        Ref<List<TE::UICharInfo>> characters = generator->get_characters();
        const float x = characters->get_Item(pos).cursorPos.x;
        // For the last line this is the visible character count, for others the position of the
        // line's last character; a shorter next line therefore puts the caret at its end.
        const int32_t end = LineEnd(generator, line + 1);
        for (int32_t i = LineStart(generator, line + 1); i < end; ++i)
            if (characters->get_Item(i).cursorPos.x >= x)
                return i;
        return end;
    }

    int32_t InputField::LineOfCharacter(int32_t index, const Ref<TE::TextGenerator>& generator)
    {
        const int32_t count = generator->get_lineCount();
        Ref<List<TE::UILineInfo>> lines = generator->get_lines();
        for (int32_t i = 0; i < count - 1; ++i)
            if (lines->get_Item(i + 1).startCharIdx > index)
                return i;
        return count - 1;
    }

    int32_t InputField::LineStart(const Ref<TE::TextGenerator>& generator, int32_t line)
    {
        const int32_t count = generator->get_lineCount();
        // Must precede the clamp: with no lines the upper bound would be -1, and std::clamp is
        // undefined when the upper bound is below the lower.
        if (count == 0)
            return 0;
        return generator->get_lines()->get_Item(std::clamp(line, 0, count - 1)).startCharIdx;
    }

    int32_t InputField::LineEnd(const Ref<TE::TextGenerator>& generator, int32_t line)
    {
        line = std::max(line, 0);
        // One before the next line's start, so a caret put there stays on this line instead of
        // showing up at the start of the next.
        if (line + 1 < generator->get_lineCount())
            return generator->get_lines()->get_Item(line + 1).startCharIdx - 1;
        return generator->get_characterCountVisible();
    }

    int32_t InputField::LineAtPoint(TE::Vector2 point, const Ref<TE::TextGenerator>& generator)
    {
        if (!get_multiLine())
            return 0;
        // Line metrics are in the generator's pixels, so the local point is scaled up to match
        // them.
        const float y = point.y * m_TextComponent->get_pixelsPerUnit();
        Ref<List<TE::UILineInfo>> lines = generator->get_lines();
        const int32_t count = generator->get_lineCount();
        float previousBottom = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const TE::UILineInfo line = lines->get_Item(i);
            const float top = line.topY;
            const float bottom = top - float(line.height);
            // The point lies in the gap above this line and goes to the nearer one. With the
            // previous bottom at -20 and this top at -24 the midpoint is -22: -21 picks the line
            // before, -23 this one.
            if (y > top)
                return y > top - 0.5f * (top - previousBottom) ? i - 1 : i;
            if (y > bottom)
                return i;
            previousBottom = bottom;
        }
        return count;
    }

    // Finds the line first, then the character on it. Points above the text give 0, points below
    // give the visible character count.
    int32_t InputField::CharacterIndexAtPoint(TE::Vector2 point)
    {
        Ref<TE::TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
        if (generator->get_lineCount() == 0)
            return 0;
        const int32_t visibleCount = generator->get_characterCountVisible();
        const int32_t line = LineAtPoint(point, generator);
        if (line < 0)
            return 0;
        if (line >= generator->get_lineCount())
            return visibleCount;
        const float f = m_TextComponent->get_pixelsPerUnit();
        Ref<List<TE::UICharInfo>> characters = generator->get_characters();
        const int32_t end = LineEnd(generator, line);
        for (int32_t i = LineStart(generator, line); i < end && i < visibleCount; ++i)
        {
            const TE::UICharInfo info = characters->get_Item(i);
            const float x = info.cursorPos.x / f;
            // Compares the distances to the character's left and right edges, so the caret goes to
            // the nearer side. For a character at x 10 and 8 wide, 13 returns i (3 < 5), while 15
            // passes on to the next. A point left of the line returns its first character.
            if (point.x - x < x + info.charWidth / f - point.x)
                return i;
        }
        // Right of everything on the line: the caret goes to the line's end.
        return end;
    }

    bool InputField::CanDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        return IsActive() && IsInteractable() && eventInfo->button == PointerButton::Left && m_TextComponent != nullptr && m_Keyboard.IsNull();
    }

    bool InputField::LocalPointOf(const Ref<PointerEventInfo>& eventInfo, TE::Vector2& local)
    {
        return TE::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_TextComponent->get_rectTransform(), eventInfo->position,
            eventInfo->get_pressEventCamera(), local);
    }

    // The flag does not gate OnDrag, which extends the selection without it; it lets the
    // held-outside routine keep stepping.
    void InputField::OnBeginDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (CanDrag(eventInfo))
            m_DragActive = true;
    }

    // Does not stop the routine directly; the routine sees the flag at its next wake-up and ends
    // without another step.
    void InputField::OnEndDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (CanDrag(eventInfo))
            m_DragActive = false;
    }

    void InputField::OnDrag(const Ref<PointerEventInfo>& eventInfo)
    {
        if (!CanDrag(eventInfo))
            return;
        TE::Vector2 local;
        LocalPointOf(eventInfo, local);
        // Moves one end only, so the anchor left by the press marks the other side of the
        // selection.
        SetCaretSelectPositionInternal(CharacterIndexAtPoint(local) + m_VisibleStart);
        MarkCaretDirty();
        m_DragOutside =
            !TE::RectTransformUtility::RectangleContainsScreenPoint(m_TextComponent->get_rectTransform(), eventInfo->position, eventInfo->get_pressEventCamera());
        // The null check keeps a second routine from starting with every further drag event
        // outside, which would multiply the scrolling speed.
        if (m_DragOutside && m_DragRoutine.IsNull())
            m_DragRoutine = StartCoroutine(MouseDragOutsideRect(eventInfo));
        eventInfo->Use();
    }

    Ref<IEnumerator> InputField::MouseDragOutsideRect(Ref<PointerEventInfo> eventInfo)
    {
        // Steps the selection by itself while the pointer rests outside, when no further drag
        // event need arrive. Each wake-up makes one step at most, so long frames slow the
        // scrolling down.
        while (m_DragActive && m_DragOutside)
        {
            TE::Vector2 local;
            LocalPointOf(eventInfo, local);
            const TE::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
            // A multi-line field reacts to the pointer above or below it, a single-line one to
            // left or right; leaving in the other direction changes nothing. The moves pass shift
            // as true so the anchor stays.
            if (get_multiLine())
            {
                if (local.y > rect.get_yMax())
                    MoveUp(true, true);
                else if (local.y < rect.get_yMin())
                    MoveDown(true, true);
            }
            else if (local.x < rect.get_xMin())
                MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                MoveRight(true, false);
            UpdateLabel();
            co_yield New<TE::WaitForRealTime>(get_multiLine() ? kMultiLineDragStep : kSingleLineDragStep);
        }
        // Lets the next OnDrag outside the rectangle start a fresh routine; a handle left here
        // would block it.
        m_DragRoutine = Ref<TE::Coroutine>();
    }

    void InputField::OnPointerDown(const Ref<PointerEventInfo>& eventInfo)
    {
        if (!CanDrag(eventInfo))
            return;
        if (Ref<EventSystem> system = EventSystem::get_current(); system != nullptr)
            system->SetSelected(get_gameObject(), eventInfo);
        // Read before the base class handles the press, so the caret placement below depends on
        // the state from before that call.
        const bool wasEditing = m_IsEditing;
        Selectable::OnPointerDown(eventInfo);
        // With an on-screen keyboard that is not active the press is treated as a selection: no
        // caret is placed and the event is not marked as used.
        if (!EditsInPlace() && (m_Keyboard.IsNull() || !m_Keyboard->get_active()))
        {
            OnSelect(eventInfo);
            return;
        }
        // A press on a field that was not editing leaves both positions alone.
        if (wasEditing)
        {
            TE::Vector2 local;
            LocalPointOf(eventInfo, local);
            // Setting both ends to the same place drops the old selection. The raw fields are
            // written directly, hence the two clamps after it.
            m_CaretPosition = m_CaretSelectPosition = CharacterIndexAtPoint(local) + m_VisibleStart;
            ClampPos(m_CaretPosition);
            ClampPos(m_CaretSelectPosition);
        }
        UpdateLabel();
        eventInfo->Use();
    }

    // Without a canvas the point comes back unchanged; without a camera on a canvas that needs one
    // the result is (0, 0).
    TE::Vector2 InputField::ScreenToLocal(TE::Vector2 screen)
    {
        Ref<TE::Canvas> canvas = m_TextComponent->get_canvas();
        if (canvas == nullptr)
            return screen;
        Ref<TE::Transform> text = m_TextComponent->get_transform();
        TE::Vector3 local;
        // On an overlay canvas world units coincide with screen pixels, so the screen point can go
        // straight into the text's space. Other modes need a ray from the camera to the plane the
        // text lies in.
        if (canvas->get_renderMode() == TE::RenderMode::ScreenSpaceOverlay)
            local = text->InverseTransformPoint(TE::Vector3(screen.x, screen.y, 0));
        else
        {
            Ref<TE::Camera> camera = canvas->get_worldCamera();
            if (camera == nullptr)
                return TE::Vector2(0, 0);
            const TE::Ray ray = camera->ScreenPointToRay(TE::Vector3(screen.x, screen.y, 0));
            TE::Plane plane;
            // The plane passes through the text's position with its forward axis as normal, so a
            // hit on it has a local z of about 0 and x and y are enough.
            plane.Ctor(text->get_forward(), text->get_position());
            float distance = 0;
            plane.Raycast(ray, distance);
            local = text->InverseTransformPoint(ray.GetPoint(distance));
        }
        return TE::Vector2(local.x, local.y);
    }
}
