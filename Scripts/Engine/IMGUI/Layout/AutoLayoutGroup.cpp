#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace TarvoEngine
{
    namespace
    {
        // Ties to the even integer, in double precision.
        float LayoutRound(float value) { return static_cast<float>(std::nearbyint(static_cast<double>(value))); }
        float LayoutClamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }
        float LayoutLerp(float a, float b, float t) { return a + (b - a) * LayoutClamp01(t); }

        // The size a placed child takes across the group's axis.
        float SizeAcross(float available, float minimum, float maximum, int32_t stretch)
        {
            if (stretch != 0)
                return available;
            return available < minimum ? minimum : std::min(available, maximum);
        }

        // The two sides of an offset along one axis.
        struct Sides
        {
            int32_t near, far;
        };

        Sides Horizontal(const Ref<RectOffset>& offset) { return { offset->get_left(), offset->get_right() }; }
        Sides Vertical(const Ref<RectOffset>& offset) { return { offset->get_top(), offset->get_bottom() }; }
    }

    // The two measuring passes and the two distributing passes are one
    // algorithm on either axis; an Axis names what each one reads and sets.
    struct AutoLayoutAxis
    {
        float AutoLayoutEntry::*minimum;
        float AutoLayoutEntry::*maximum;
        int32_t AutoLayoutEntry::*stretch;
        float AutoLayoutGroup::*childMinimum;
        float AutoLayoutGroup::*childMaximum;
        int32_t AutoLayoutGroup::*stretchableCount;
        // The flag of the other axis decides whether an empty-style group
        // takes its children's margins as its own.
        bool AutoLayoutGroup::*otherOptionGiven;
        Sides (*sides)(const Ref<RectOffset>&);
        void (RectOffset::*setNear)(int32_t);
        void (RectOffset::*setFar)(int32_t);
        bool (GUIStyle::*styleStretches)();
        float (GUIStyle::*styleFixed)();
        float Rect::*position;
        float Rect::*size;
        void (AutoLayoutEntry::*place)(float, float);
        void (AutoLayoutEntry::*measure)();
    };

    namespace
    {
        const AutoLayoutAxis kWidthAxis = { &AutoLayoutEntry::minWidth, &AutoLayoutEntry::maxWidth, &AutoLayoutEntry::stretchWidth,
            &AutoLayoutGroup::childMinWidth, &AutoLayoutGroup::childMaxWidth, &AutoLayoutGroup::stretchableCountX, &AutoLayoutGroup::heightOptionGiven,
            &Horizontal, &RectOffset::set_left, &RectOffset::set_right, &GUIStyle::get_stretchWidth, &GUIStyle::get_fixedWidth, &Rect::m_XMin,
            &Rect::m_Width, &AutoLayoutEntry::SetHorizontal, &AutoLayoutEntry::CalcWidth };
        const AutoLayoutAxis kHeightAxis = { &AutoLayoutEntry::minHeight, &AutoLayoutEntry::maxHeight, &AutoLayoutEntry::stretchHeight,
            &AutoLayoutGroup::childMinHeight, &AutoLayoutGroup::childMaxHeight, &AutoLayoutGroup::stretchableCountY, &AutoLayoutGroup::widthOptionGiven,
            &Vertical, &RectOffset::set_top, &RectOffset::set_bottom, &GUIStyle::get_stretchHeight, &GUIStyle::get_fixedHeight, &Rect::m_YMin,
            &Rect::m_Height, &AutoLayoutEntry::SetVertical, &AutoLayoutEntry::CalcHeight };
    }

    void AutoLayoutGroup::Ctor()
    {
        // The group's own margin exists before the entry's set-up copies the
        // style's margin into it.
        entries = New<List<Ref<AutoLayoutEntry>>>();
        m_Margin = New<RectOffset>();
        set_style(GUIStyle::get_none());
    }

    void AutoLayoutGroup::ApplyStyleSettings(const Ref<GUIStyle>& style)
    {
        AutoLayoutEntry::ApplyStyleSettings(style);
        Ref<RectOffset> margin = style->get_margin();
        m_Margin->set_left(margin->get_left());
        m_Margin->set_right(margin->get_right());
        m_Margin->set_top(margin->get_top());
        m_Margin->set_bottom(margin->get_bottom());
    }

    void AutoLayoutGroup::ApplyOptions(const Ref<Options>& options)
    {
        if (options.IsNull())
            return;
        AutoLayoutEntry::ApplyOptions(options);
        for (int32_t i = 0; i < options->GetLength(); ++i)
        {
            Ref<AutoLayoutOption> option = (*options)[i];
            switch (option->kind)
            {
                case AutoLayoutOptionKind::FixedWidth:
                case AutoLayoutOptionKind::MinWidth:
                case AutoLayoutOptionKind::MaxWidth: widthOptionGiven = true; break;
                case AutoLayoutOptionKind::FixedHeight:
                case AutoLayoutOptionKind::MinHeight:
                case AutoLayoutOptionKind::MaxHeight: heightOptionGiven = true; break;
                case AutoLayoutOptionKind::Spacing: spacing = static_cast<float>(Unbox<int32_t>(option->value)); break;
                default: break;
            }
        }
    }

    Ref<AutoLayoutEntry> AutoLayoutGroup::GetNext()
    {
        const int32_t count = entries->get_Count();
        if (cursor < count)
            return entries->get_Item(cursor++);
        Raise(New<ArgumentException>(Strings::Format(String::NewFromUTF8(IMGUITexts::kLayoutGetNextFormat), cursor, count,
            String::NewFromUTF8(EventTypeName(Event::get_current()->get_rawType())))));
    }

    void AutoLayoutGroup::CalcWidth() { Measure(kWidthAxis, !isVertical); }
    void AutoLayoutGroup::CalcHeight() { Measure(kHeightAxis, isVertical); }
    void AutoLayoutGroup::SetHorizontal(float x, float width) { Distribute(kWidthAxis, !isVertical, x, width); }
    void AutoLayoutGroup::SetVertical(float y, float height) { Distribute(kHeightAxis, isVertical, y, height); }

    void AutoLayoutGroup::Measure(const AutoLayoutAxis& axis, bool alongAxis)
    {
        const int32_t count = entries->get_Count();
        if (count == 0)
        {
            const Sides padding = axis.sides(m_Style->get_padding());
            this->*axis.minimum = this->*axis.maximum = static_cast<float>(padding.near + padding.far);
            return;
        }
        float& childMinimum = this->*axis.childMinimum;
        float& childMaximum = this->*axis.childMaximum;
        int32_t& stretchable = this->*axis.stretchableCount;
        childMinimum = childMaximum = 0;
        stretchable = 0;
        int32_t nearMargin = 0, farMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<AutoLayoutEntry> child = entries->get_Item(i);
            ((*child).*axis.measure)();
            const Sides margin = axis.sides(child->get_margin());
            const float childMin = (*child).*axis.minimum;
            const float childMax = (*child).*axis.maximum;
            if (alongAxis)
            {
                if (i == 0)
                    nearMargin = margin.near;
                if (child->IsSpace())
                {
                    childMinimum += childMin;
                    childMaximum += childMax;
                }
                else
                {
                    const float gap = first ? 0.0f : static_cast<float>(std::max(farMargin, margin.near));
                    childMinimum += gap + childMin + spacing;
                    childMaximum += gap + childMax + spacing;
                    farMargin = margin.far;
                    first = false;
                }
            }
            else if (!child->IsSpace())
            {
                nearMargin = first ? margin.near : std::min(nearMargin, margin.near);
                farMargin = first ? margin.far : std::min(farMargin, margin.far);
                // Widths carry the child's margin across the axis; heights
                // do not.
                const float across = &axis == &kWidthAxis ? static_cast<float>(margin.near + margin.far) : 0.0f;
                childMinimum = std::max(childMinimum, childMin + across);
                childMaximum = std::max(childMaximum, childMax + across);
                first = false;
            }
            stretchable += (*child).*axis.stretch;
        }
        if (alongAxis)
        {
            childMinimum -= spacing;
            childMaximum -= spacing;
        }
        else if (&axis == &kWidthAxis)
        {
            childMinimum -= static_cast<float>(nearMargin + farMargin);
            childMaximum -= static_cast<float>(nearMargin + farMargin);
        }

        float padNear, padFar;
        if (m_Style.GetObject() == GUIStyle::get_none().GetObject() && !(this->*axis.otherOptionGiven))
        {
            ((*m_Margin).*axis.setNear)(nearMargin);
            ((*m_Margin).*axis.setFar)(farMargin);
            padNear = padFar = 0;
        }
        else
        {
            const Sides padding = axis.sides(m_Style->get_padding());
            padNear = static_cast<float>(std::max(padding.near, nearMargin));
            padFar = static_cast<float>(std::max(padding.far, farMargin));
        }
        float& minimum = this->*axis.minimum;
        float& maximum = this->*axis.maximum;
        int32_t& stretch = this->*axis.stretch;
        minimum = std::max(minimum, childMinimum + padNear + padFar);
        if (maximum == 0)
        {
            stretch += stretchable + (((*m_Style).*axis.styleStretches)() ? 1 : 0);
            maximum = childMaximum + padNear + padFar;
        }
        else
        {
            stretch = 0;
        }
        maximum = std::max(maximum, minimum);
        const float fixedSize = ((*m_Style).*axis.styleFixed)();
        if (fixedSize != 0)
        {
            minimum = maximum = fixedSize;
            stretch = 0;
        }
    }

    void AutoLayoutGroup::Distribute(const AutoLayoutAxis& axis, bool alongAxis, float start, float size)
    {
        rect.*axis.position = start;
        rect.*axis.size = size;
        const int32_t count = entries->get_Count();
        if (count == 0)
            return;
        float cursorAt = localCoords ? 0.0f : start;
        const bool emptyStyle = m_Style.GetObject() == GUIStyle::get_none().GetObject();
        const Sides padding = axis.sides(m_Style->get_padding());
        if (alongAxis)
        {
            if (!emptyStyle)
            {
                float padNear = static_cast<float>(padding.near);
                float padFar = static_cast<float>(padding.far);
                padNear = std::max(padNear, static_cast<float>(axis.sides(entries->get_Item(0)->get_margin()).near));
                padFar = std::max(padFar, static_cast<float>(axis.sides(entries->get_Item(count - 1)->get_margin()).far));
                cursorAt += padNear;
                size -= padNear + padFar;
            }
            const float childMinimum = this->*axis.childMinimum;
            const float childMaximum = this->*axis.childMaximum;
            const int32_t stretchable = this->*axis.stretchableCount;
            const float available = size - spacing * static_cast<float>(count - 1);
            float t = 0;
            if (childMinimum != childMaximum)
                t = LayoutClamp01((available - childMinimum) / (childMaximum - childMinimum));
            float extra = 0;
            if (available > childMaximum && stretchable > 0)
                extra = (available - childMaximum) / static_cast<float>(stretchable);
            int32_t farMargin = 0;
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<AutoLayoutEntry> child = entries->get_Item(i);
                float childSize = LayoutLerp((*child).*axis.minimum, (*child).*axis.maximum, t);
                if (!child->IsSpace())
                {
                    const Sides margin = axis.sides(child->get_margin());
                    cursorAt += static_cast<float>(std::max(farMargin, first ? 0 : margin.near));
                    farMargin = margin.far;
                    first = false;
                }
                childSize += extra * static_cast<float>((*child).*axis.stretch);
                ((*child).*axis.place)(LayoutRound(cursorAt), LayoutRound(childSize));
                cursorAt += childSize + spacing;
            }
            return;
        }
        const Sides own = axis.sides(m_Margin);
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<AutoLayoutEntry> child = entries->get_Item(i);
            const Sides margin = axis.sides(child->get_margin());
            float childStart, available;
            if (emptyStyle)
            {
                childStart = (cursorAt - static_cast<float>(own.near)) + static_cast<float>(margin.near);
                available = static_cast<float>(own.near + own.far) + size - static_cast<float>(margin.near + margin.far);
            }
            else
            {
                const float nearSide = static_cast<float>(std::max(margin.near, padding.near));
                const float farSide = static_cast<float>(std::max(margin.far, padding.far));
                childStart = cursorAt + nearSide;
                available = size - farSide - nearSide;
            }
            ((*child).*axis.place)(childStart, SizeAcross(available, (*child).*axis.minimum,
                (*child).*axis.maximum, (*child).*axis.stretch));
        }
    }

    Ref<String> AutoLayoutGroup::ToString()
    {
        Ref<String> text = AutoLayoutEntry::ToString();
        s_DebugIndent += kDebugIndentStep;
        for (int32_t i = 0; i < entries->get_Count(); ++i)
            text = Strings::Concat(text, String::NewFromUTF8("\n"), entries->get_Item(i)->ToString());
        s_DebugIndent -= kDebugIndentStep;
        return text;
    }
}
