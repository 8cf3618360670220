// The input field's label and caret: the visible window of the shown string,
// the caret blink, the caret and selection meshes on the caret object, and
// the field's enable, disable and layout answers.
#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Controls/InputFieldText.h"
#include "Scripts/UI/Events/InputSource.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Layout/LayoutElement.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;
    using namespace InputFieldText;

    namespace
    {
        // Vertical positions fall going down the text, so the bottom is the top minus the height:
        // a top of -40 and a height of 20 give -60.
        float LineBottom(const TE::UILineInfo& line) { return line.topY - float(line.height); }

        // A line's bottom, plus its leading when it is the last line.
        float LineBottomWithLeading(const Ref<List<TE::UILineInfo>>& lines, int32_t index)
        {
            // Adding the leading raises the bottom of the last line, so it needs less room: a top
            // of -40, a height of 20 and a leading of 4 end at -56 instead of -60.
            const TE::UILineInfo line = lines->get_Item(index);
            return LineBottom(line) + (index == lines->get_Count() - 1 ? line.leading : 0.0f);
        }

        // Builds the caret's four vertices once for reuse. AddCaretQuad rewrites only colour and
        // position, so the other values have to be right from here.
        Ref<Array<TE::UIVertex>> NewCaretVertices()
        {
            Ref<Array<TE::UIVertex>> vertices = Array<TE::UIVertex>::New(4);
            for (int32_t i = 0; i < 4; ++i)
            {
                TE::UIVertex v = TE::UIVertex::simpleVert;
                v.uv0 = TE::Vector2(0, 0);
                (*vertices)[i] = v;
            }
            return vertices;
        }
    }

    // Builds the shown string from the text, the composition and the password mask, lays it out in
    // full, moves the visible window to the caret and hands only that window to the text
    // component. m_Text itself is not changed.
    void InputField::UpdateLabel()
    {
        // Setting the component's text can dirty its vertices, and OnEnable registers this method
        // as a callback for that; the flag stops the update from calling itself.
        if (m_TextComponent == nullptr || m_TextComponent->get_font() == nullptr || m_SuppressLabelUpdate)
            return;
        m_SuppressLabelUpdate = true;
        const std::u16string text = Units(m_Text);
        const std::u16string composition = Units(CompositionString());
        std::u16string full = text;
        if (!composition.empty())
        {
            // The composition is shown at the caret without being part of the text: abcd with the
            // caret at 2 and composition xy shows abxycd.
            const size_t at = size_t(std::clamp(m_CaretPosition, 0, int32_t(text.size())));
            full = text.substr(0, at) + composition + text.substr(at);
        }
        // One mask character stands for each unit, so the masked string has the same length and
        // caret positions fit both.
        std::u16string shown = m_InputType == InputType::Password ? std::u16string(full.size(), m_AsteriskChar) : full;
        if (m_Placeholder != nullptr)
            m_Placeholder->set_enabled(full.empty());
        // Outside an edit there is no scrolling, so the window covers the whole text.
        if (!m_IsEditing)
        {
            m_VisibleStart = 0;
            m_VisibleEnd = int32_t(text.size());
        }
        if (!full.empty())
        {
            const TE::Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
            TE::TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
            // Characters outside the rectangle must be laid out too, since scrolling measures
            // lines and characters beyond the visible window.
            settings.generateOutOfBounds = true;
            if (m_InputTextGenerator.IsNull())
                m_InputTextGenerator = New<TE::TextGenerator>();
            m_InputTextGenerator->PopulateWithErrors(Make(shown), settings, get_gameObject());
            // Has to follow the layout above, because it reads the generator's lines and
            // characters, and precede the cut below, which uses the window it sets.
            ScrollToCaret(CaretSelectPositionInternal());
            const int32_t length = int32_t(shown.size());
            // The window may still reach past a text that has become shorter: a window of 2 to 9
            // on abcde is cut to 2 to 5 and shows cde.
            const int32_t start = std::clamp(m_VisibleStart, 0, length);
            const int32_t end = std::clamp(std::min(m_VisibleEnd, length), start, length);
            shown = shown.substr(size_t(start), size_t(end - start));
            ResetCaretBlink();
        }
        m_TextComponent->set_text(Make(shown));
        MarkCaretDirty();
        m_SuppressLabelUpdate = false;
    }

    void InputField::ScrollToCaret(int32_t pos)
    {
        if (m_InputTextGenerator->get_lineCount() == 0)
            return;
        const TE::Rect extents = m_InputTextGenerator->get_rectExtents();
        if (get_multiLine())
            ScrollLinesToCaret(pos, extents.get_height());
        else
            ScrollCharactersToCaret(pos, extents.get_width());
    }

    // Moves the window by whole lines. A caret past the end makes its line the last visible one;
    // otherwise the window is refitted from its first line.
    void InputField::ScrollLinesToCaret(int32_t pos, float height)
    {
        const Ref<TE::TextGenerator>& generator = m_InputTextGenerator;
        Ref<List<TE::UILineInfo>> lines = generator->get_lines();
        const int32_t last = lines->get_Count() - 1;
        const int32_t caretLine = LineOfCharacter(pos, generator);
        float bottom = 0;
        if (pos > m_VisibleEnd)
        {
            m_VisibleEnd = LineEnd(generator, caretLine);
            bottom = LineBottomWithLeading(lines, caretLine);
            int32_t first = caretLine;
            while (first > 0 && lines->get_Item(first - 1).topY - bottom <= height)
                --first;
            m_VisibleStart = LineStart(generator, first);
            return;
        }
        if (pos < m_VisibleStart)
            m_VisibleStart = LineStart(generator, caretLine);
        int32_t first = LineOfCharacter(m_VisibleStart, generator);
        int32_t end = first;
        const float top = lines->get_Item(first).topY;
        bottom = LineBottomWithLeading(lines, end);
        // Extends the window downwards until a line no longer fits or the last line is reached.
        while (end < last)
        {
            bottom = LineBottomWithLeading(lines, end + 1);
            if (top - bottom > height)
                break;
            ++end;
        }
        m_VisibleEnd = LineEnd(generator, end);
        // Fills room left above only when the last line was reached. After an early break, bottom
        // belongs to the line that did not fit, so no line above can fit either.
        while (first > 0 && lines->get_Item(first - 1).topY - bottom <= height)
            --first;
        m_VisibleStart = LineStart(generator, first);
    }

    // Moves the window of a single line by character widths. The first branch fills backwards from
    // the caret; the other keeps the start and recounts the end from it.
    void InputField::ScrollCharactersToCaret(int32_t pos, float width)
    {
        Ref<List<TE::UICharInfo>> characters = m_InputTextGenerator->get_characters();
        const int32_t visibleCount = m_InputTextGenerator->get_characterCountVisible();
        const auto widthOf = [&](int32_t i) { return i >= 0 && i < characters->get_Count() ? characters->get_Item(i).charWidth : 0.0f; };
        if (m_VisibleEnd > visibleCount)
            m_VisibleEnd = visibleCount;
        float taken = 0;
        // A caret at the end of a scrolled text also refits backwards, so deleting there brings
        // earlier characters into view instead of leaving a gap on the right.
        if (pos > m_VisibleEnd || (pos == m_VisibleEnd && m_VisibleStart > 0))
        {
            m_VisibleEnd = pos;
            int32_t i = pos - 1;
            // With widths of 10, a width of 45 and the caret at 12, characters 11 down to 8 take
            // 40 and the next would make 50, so the window starts at 8.
            while (i >= 0 && taken + widthOf(i) <= width)
                taken += widthOf(i--);
            m_VisibleStart = i + 1;
        }
        else
        {
            if (pos < m_VisibleStart)
                m_VisibleStart = pos;
            m_VisibleEnd = m_VisibleStart;
        }
        // Continues with the width already taken, so characters after the caret get only the room
        // that is left.
        while (m_VisibleEnd < visibleCount)
        {
            taken += widthOf(m_VisibleEnd);
            if (taken > width)
                break;
            ++m_VisibleEnd;
        }
    }

    // Queues the field for a rebuild instead of building the mesh now; Rebuild then draws the
    // caret in its LatePreRender stage.
    void InputField::MarkCaretDirty() { CanvasRebuildRegistry::RegisterForGraphicRebuild(RefTo(this)); }

    void InputField::Rebuild(RebuildStage stage)
    {
        if (stage == RebuildStage::LatePreRender)
            UpdateGeometry();
    }

    // Shows the caret and restarts the blink period, so it stays visible just after typing or
    // moving.
    void InputField::ResetCaretBlink()
    {
        if (!m_IsEditing)
            return;
        m_CaretShown = true;
        m_BlinkStartTime = TE::Time::get_unscaledTime();
        StartCaretBlink();
    }

    void InputField::StartCaretBlink()
    {
        if (!m_IsEditing)
            return;
        if (m_CaretBlinkRate > 0)
        {
            // The handle keeps a second coroutine from starting while one runs. CaretBlink clears
            // it when it ends, which lets a later edit start a new one.
            if (m_BlinkRoutine.IsNull())
                m_BlinkRoutine = StartCoroutine(CaretBlink());
        }
        else
            m_CaretShown = true;
    }

    Ref<IEnumerator> InputField::CaretBlink()
    {
        m_CaretShown = true;
        co_yield nullptr;
        while (m_IsEditing && m_CaretBlinkRate > 0)
        {
            const float period = 1.0f / m_CaretBlinkRate;
            // The caret shows for the first half of each period. At a rate of 2 the period is 0.5
            // seconds: 1.3 seconds after the start the remainder is 0.3, past 0.25, so it is
            // hidden.
            const bool shown = std::fmod(TE::Time::get_unscaledTime() - m_BlinkStartTime, period) < period / 2;
            if (shown != m_CaretShown)
            {
                m_CaretShown = shown;
                // With a selection the mesh holds selection quads and no caret, so a blink needs
                // no rebuild.
                if (!HasSelection())
                    MarkCaretDirty();
            }
            co_yield nullptr;
        }
        m_BlinkRoutine = Ref<TE::Coroutine>();
    }

    void InputField::UpdateCaretMaterial()
    {
        if (m_TextComponent == nullptr || m_CaretRenderer == nullptr)
            return;
        // The material goes through the text component's own adjustment, so the caret gets the
        // same treatment as the text it belongs to.
        m_CaretRenderer->SetMaterialAndTexture(m_TextComponent->AdjustMaterial(Graphic::get_defaultGraphicMaterial()), TE::Texture2D::get_whiteTexture());
    }

    void InputField::SyncCaretTransform()
    {
        if (m_TextComponent == nullptr || m_CaretTransform == nullptr)
            return;
        Ref<TE::RectTransform> text = m_TextComponent->get_rectTransform();
        const Ref<TE::RectTransform>& caret = m_CaretTransform;
        // LateUpdate calls this repeatedly during a keyboard edit; comparing first avoids writing
        // eight unchanged values each time.
        const bool same = caret->get_localPosition() == text->get_localPosition() && caret->get_localRotation() == text->get_localRotation() &&
            caret->get_localScale() == text->get_localScale() && caret->get_anchorMin() == text->get_anchorMin() &&
            caret->get_anchorMax() == text->get_anchorMax() && caret->get_anchoredPosition() == text->get_anchoredPosition() &&
            caret->get_sizeDelta() == text->get_sizeDelta() && caret->get_pivot() == text->get_pivot();
        if (same)
            return;
        caret->set_localPosition(text->get_localPosition());
        caret->set_localRotation(text->get_localRotation());
        caret->set_localScale(text->get_localScale());
        caret->set_anchorMin(text->get_anchorMin());
        caret->set_anchorMax(text->get_anchorMax());
        caret->set_anchoredPosition(text->get_anchoredPosition());
        caret->set_sizeDelta(text->get_sizeDelta());
        caret->set_pivot(text->get_pivot());
    }

    void InputField::CreateCaretObject()
    {
        Ref<TE::GameObject> caret = New<TE::GameObject>(Strings::Concat(get_transform()->get_name(), String::NewFromUTF8(UITexts::kCaretObjectSuffix)));
        m_CaretTransform = caret->AddComponent<TE::RectTransform>();
        m_CaretRenderer = caret->AddComponent<TE::CanvasRenderer>();
        caret->set_hideFlags(TE::HideFlags(kCaretHideFlags));
        // The caret shares the text's parent because SyncCaretTransform copies local values, which
        // mean the same place only under the same parent.
        m_CaretTransform->SetParent(m_TextComponent->get_transform()->get_parent());
        // As first sibling the caret object comes before the text in drawing order, so a selection
        // lies behind the letters.
        m_CaretTransform->SetAsFirstSibling();
        caret->set_layer(get_gameObject()->get_layer());
        UpdateCaretMaterial();
        // Keeps a layout on the shared parent from positioning the caret object or reserving room
        // for it.
        caret->AddComponent<LayoutElement>()->set_ignoreLayout(true);
        SyncCaretTransform();
    }

    // Creates the caret object and mesh on first need, then fills the mesh afresh on each rebuild.
    // The mesh is also made anew after OnDisable has destroyed it.
    void InputField::UpdateGeometry()
    {
        if (!get_shouldHideMobileInput())
            return;
        if (m_CaretRenderer == nullptr && m_TextComponent != nullptr)
            CreateCaretObject();
        if (m_CaretRenderer == nullptr)
            return;
        if (m_CaretMesh == nullptr)
            m_CaretMesh = New<TE::Mesh>();
        Ref<VertexHelper> vh = New<VertexHelper>();
        // The helper's lists go back to their pools even when filling fails.
        struct Release
        {
            const Ref<VertexHelper>& helper;
            ~Release() { helper->Dispose(); }
        } release{ vh };
        FillCaretMesh(vh);
        vh->FillMesh(m_CaretMesh);
        m_CaretRenderer->SetMesh(m_CaretMesh);
    }

    // Outside an edit the helper stays empty, and the empty mesh that results replaces the
    // previous caret or selection.
    void InputField::FillCaretMesh(const Ref<VertexHelper>& vh)
    {
        if (!m_IsEditing)
            return;
        const TE::Vector2 snap = m_TextComponent->PixelAdjustPoint(TE::Vector2(0, 0));
        if (HasSelection())
            AddSelectionQuads(vh, snap);
        else
            AddCaretQuad(vh, snap);
    }

    void InputField::AddCaretQuad(const Ref<VertexHelper>& vh, TE::Vector2 snap)
    {
        if (!m_CaretShown)
            return;
        if (m_CaretVertices.IsNull())
            m_CaretVertices = NewCaretVertices();
        Ref<TE::TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
        if (generator == nullptr || generator->get_lineCount() == 0)
            return;
        const float f = m_TextComponent->get_pixelsPerUnit();
        // The text component holds only the visible window, so positions are made relative to it:
        // caret 12 with a window starting at 8 is character 4.
        const int32_t a = std::max(0, CaretPositionInternal() - m_VisibleStart);
        Ref<List<TE::UICharInfo>> characters = generator->get_characters();
        float x = a < characters->get_Count() ? characters->get_Item(a).cursorPos.x : 0.0f;
        x /= f;
        const float right = m_TextComponent->get_rectTransform()->get_rect().get_xMax();
        // A caret behind trailing characters can lie beyond the rectangle; it is held at the right
        // edge to stay in view.
        if (x > right)
            x = right;
        const TE::UILineInfo line = generator->get_lines()->get_Item(LineOfCharacter(a, generator));
        const float y = line.topY / f;
        const float h = float(line.height) / f;
        const float w = float(m_CaretWidth);
        const TE::Color32 colour = TE::Color32::op_Implicit(get_caretColor());
        const TE::Vector3 corners[4] = { { x, y - h, 0 }, { x + w, y - h, 0 }, { x + w, y, 0 }, { x, y, 0 } };
        const bool snapped = !(snap == TE::Vector2(0, 0));
        for (int32_t i = 0; i < 4; ++i)
        {
            TE::UIVertex& v = (*m_CaretVertices)[i];
            v.color = colour;
            v.position = snapped ? corners[i] + TE::Vector3(snap.x, snap.y, 0) : corners[i];
        }
        vh->AddUIVertexQuad(m_CaretVertices);
        if (Ref<InputSource> input = CurrentInput(); input != nullptr)
        {
            int32_t screenHeight = TE::Screen::get_height();
            const int32_t display = m_TextComponent->get_canvas() != nullptr ? m_TextComponent->get_canvas()->get_targetDisplay() : 0;
            Ref<Array<Ref<TE::Display>>> displays = TE::Display::get_displays();
            // Display 0 uses the screen's height; a canvas on a higher display uses that display's
            // own height if the array holds it.
            if (display > 0 && !displays.IsNull() && display < displays->GetLength())
                screenHeight = displays->Get(display)->get_renderingHeight();
            input->set_compositionCursorPos(TE::Vector2(x, float(screenHeight) - y));
        }
    }

    // Draws one quad for each line the selection touches, walking the characters and emitting a
    // quad at a line's end or the selection's end.
    void InputField::AddSelectionQuads(const Ref<VertexHelper>& vh, TE::Vector2 snap)
    {
        Ref<TE::TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
        int32_t start = std::max(0, CaretPositionInternal() - m_VisibleStart);
        int32_t end = std::max(0, CaretSelectPositionInternal() - m_VisibleStart);
        if (start > end)
            std::swap(start, end);
        // From here end is the last selected character and no longer the position after it. Caret
        // 15 and selection end 10 in a window starting at 8 give 7 and 2, swapped and reduced to
        // characters 2 to 6.
        --end;
        if (generator == nullptr || generator->get_lineCount() == 0)
            return;
        const float f = m_TextComponent->get_pixelsPerUnit();
        const TE::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
        Ref<List<TE::UICharInfo>> characters = generator->get_characters();
        Ref<List<TE::UILineInfo>> lines = generator->get_lines();
        const TE::Color32 colour = TE::Color32::op_Implicit(m_SelectionColor);
        int32_t line = LineOfCharacter(start, generator);
        int32_t lineEnd = LineEnd(generator, line);
        for (int32_t i = start; i <= end && i < generator->get_characterCount(); ++i)
        {
            // With characters 2 to 6 selected and the first line ending at 4, the quads cover 2 to
            // 4 and then 5 to 6.
            if (i != lineEnd && i != end)
                continue;
            const TE::UILineInfo info = lines->get_Item(std::clamp(line, 0, lines->get_Count() - 1));
            const float left = characters->get_Item(start).cursorPos.x / f;
            const float top = info.topY / f;
            float right = (characters->get_Item(i).cursorPos.x + characters->get_Item(i).charWidth) / f;
            const float bottom = top - float(info.height) / f;
            if (right > rect.get_xMax() || right < rect.get_xMin())
                right = rect.get_xMax();
            // Triangles index into the helper's shared vertex list, so the second line's quad
            // starts at 4 and not at 0.
            const int32_t first = vh->get_currentVertCount();
            const TE::Vector2 corners[4] = { { left, bottom }, { right, bottom }, { right, top }, { left, top } };
            for (const TE::Vector2& corner : corners)
            {
                TE::UIVertex v = TE::UIVertex::simpleVert;
                v.uv0 = TE::Vector2(0, 0);
                v.color = colour;
                v.position = TE::Vector3(corner.x + snap.x, corner.y + snap.y, 0);
                vh->AddVert(v);
            }
            vh->AddTriangle(first, first + 1, first + 2);
            vh->AddTriangle(first + 2, first + 3, first);
            start = i + 1;
            ++line;
            lineEnd = LineEnd(generator, line);
        }
    }

    // OnEnable and OnDisable each create their own callback objects, so unregistering relies on
    // two callbacks bound to the same method and field being equal.
    Ref<Graphic::DirtyCallback> InputField::MarkCaretDirtyCall() { return Graphic::DirtyCallback::Bind<&InputField::MarkCaretDirty>(RefTo(this)); }

    Ref<Graphic::DirtyCallback> InputField::UpdateLabelCall() { return Graphic::DirtyCallback::Bind<&InputField::UpdateLabel>(RefTo(this)); }

    Ref<Graphic::DirtyCallback> InputField::UpdateCaretMaterialCall() { return Graphic::DirtyCallback::Bind<&InputField::UpdateCaretMaterial>(RefTo(this)); }

    void InputField::OnEnable()
    {
        Selectable::OnEnable();
        // The rest of the class takes the text's length and units, so a field that never got a
        // text starts with an empty one.
        if (m_Text.IsNull())
            m_Text = String::NewFromUTF8("");
        m_VisibleStart = 0;
        m_VisibleEnd = Length(m_Text);
        if (m_CaretRenderer != nullptr)
            UpdateCaretMaterial();
        if (m_TextComponent == nullptr)
            return;
        m_TextComponent->RegisterDirtyVerticesCallback(MarkCaretDirtyCall());
        m_TextComponent->RegisterDirtyVerticesCallback(UpdateLabelCall());
        m_TextComponent->RegisterDirtyMaterialCallback(UpdateCaretMaterialCall());
        UpdateLabel();
    }

    // Undoes OnEnable. The edit ends first, since DeactivateInputField queues a caret rebuild that
    // the unregistering further down has to remove.
    void InputField::OnDisable()
    {
        // Dropping the handle lets the next edit start a new blink coroutine even if the old one
        // never ran to its end.
        m_BlinkRoutine = Ref<TE::Coroutine>();
        DeactivateInputField();
        if (m_TextComponent != nullptr)
        {
            m_TextComponent->UnregisterDirtyVerticesCallback(MarkCaretDirtyCall());
            m_TextComponent->UnregisterDirtyVerticesCallback(UpdateLabelCall());
            m_TextComponent->UnregisterDirtyMaterialCallback(UpdateCaretMaterialCall());
        }
        CanvasRebuildRegistry::UnregisterForRebuild(RefTo(this));
        if (m_CaretRenderer != nullptr)
            m_CaretRenderer->Clear();
        if (m_CaretMesh != nullptr)
            TE::Object::DestroyImmediate(m_CaretMesh);
        // Cleared along with the destruction, so UpdateGeometry builds a new mesh once the field
        // is enabled again.
        m_CaretMesh = Ref<TE::Mesh>();
        Selectable::OnDisable();
    }

    // Measures the whole text with no width or height given, using the layout generator and
    // leaving alone the one the caret reads. Dividing by the pixels per unit gives the layout's
    // units.
    float InputField::get_preferredWidth()
    {
        if (m_TextComponent == nullptr)
            return 0;
        TE::TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(TE::Vector2(0, 0));
        return m_TextComponent->get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / m_TextComponent->get_pixelsPerUnit();
    }

    float InputField::get_preferredHeight()
    {
        if (m_TextComponent == nullptr)
            return 0;
        // The height depends on where lines wrap, so the current width of the text's rectangle
        // goes in, while the height stays 0.
        TE::TextGenerationSettings settings =
            m_TextComponent->GetGenerationSettings(TE::Vector2(m_TextComponent->get_rectTransform()->get_rect().get_size().x, 0));
        return m_TextComponent->get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / m_TextComponent->get_pixelsPerUnit();
    }
}
