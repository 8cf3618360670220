#include "Scripts/Engine/IMGUI/Layout/AutoLayoutEntry.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace TarvoEngine
{
    void AutoLayoutEntry::StoreLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
    {
        this->minWidth = minWidth;
        this->maxWidth = maxWidth;
        this->minHeight = minHeight;
        this->maxHeight = maxHeight;
    }

    void AutoLayoutEntry::Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, const Ref<GUIStyle>& style)
    {
        StoreLimits(minWidth, maxWidth, minHeight, maxHeight);
        set_style(style.IsNull() ? GUIStyle::get_none() : style);
    }

    void AutoLayoutEntry::Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        StoreLimits(minWidth, maxWidth, minHeight, maxHeight);
        m_Style = style;
        ApplyStyleSettings(style);
        ApplyOptions(options);
    }

    void AutoLayoutEntry::set_style(const Ref<GUIStyle>& value)
    {
        m_Style = value;
        ApplyStyleSettings(value);
    }

    Ref<RectOffset> AutoLayoutEntry::get_margin() { return m_Style->get_margin(); }

    void AutoLayoutEntry::SetHorizontal(float x, float width)
    {
        rect.m_XMin = x;
        rect.m_Width = width;
    }

    void AutoLayoutEntry::SetVertical(float y, float height)
    {
        rect.m_YMin = y;
        rect.m_Height = height;
    }

    void AutoLayoutEntry::ApplyStyleSettings(const Ref<GUIStyle>& style)
    {
        stretchWidth = style->get_fixedWidth() == 0 && style->get_stretchWidth() ? 1 : 0;
        stretchHeight = style->get_fixedHeight() == 0 && style->get_stretchHeight() ? 1 : 0;
        m_Style = style;
    }

    void AutoLayoutEntry::ApplyOptions(const Ref<Options>& options)
    {
        if (options.IsNull())
            return;
        for (int32_t i = 0; i < options->GetLength(); ++i)
        {
            Ref<AutoLayoutOption> option = (*options)[i];
            switch (option->kind)
            {
                case AutoLayoutOptionKind::FixedWidth:
                    minWidth = maxWidth = Unbox<float>(option->value);
                    stretchWidth = 0;
                    break;
                case AutoLayoutOptionKind::FixedHeight:
                    minHeight = maxHeight = Unbox<float>(option->value);
                    stretchHeight = 0;
                    break;
                case AutoLayoutOptionKind::MinWidth:
                    minWidth = Unbox<float>(option->value);
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case AutoLayoutOptionKind::MaxWidth:
                    maxWidth = Unbox<float>(option->value);
                    if (minWidth > maxWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case AutoLayoutOptionKind::MinHeight:
                    minHeight = Unbox<float>(option->value);
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case AutoLayoutOptionKind::MaxHeight:
                    maxHeight = Unbox<float>(option->value);
                    if (minHeight > maxHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case AutoLayoutOptionKind::StretchWidth: stretchWidth = Unbox<int32_t>(option->value); break;
                case AutoLayoutOptionKind::StretchHeight: stretchHeight = Unbox<int32_t>(option->value); break;
                default: break;
            }
        }
        // A zero maximum means no limit, so it is left alone.
        if (maxWidth != 0 && maxWidth < minWidth)
            maxWidth = minWidth;
        if (maxHeight != 0 && maxHeight < minHeight)
            maxHeight = minHeight;
    }

    bool AutoLayoutEntry::IsSpace() { return m_Style.GetObject() == GUILayoutUtility::get_spaceStyle().GetObject(); }

    Ref<String> AutoLayoutEntry::ToString()
    {
        Ref<String> indent = String::NewFromUTF8(std::string(size_t(s_DebugIndent > 0 ? s_DebugIndent : 0), ' ').c_str());
        Ref<String> styleName = m_Style.IsNull() ? String::NewFromUTF8(IMGUITexts::kLayoutNoStyle) : m_Style->get_name();
        Ref<Array<Ref<ScriptObject>>> values = Array<Ref<ScriptObject>>::New(13);
        values->Set(0, indent);
        values->Set(1, styleName);
        values->Set(2, String::NewFromUTF8(GetClass()->name));
        values->Set(3, AsObject(rect.get_xMin()));
        values->Set(4, AsObject(rect.get_xMax()));
        values->Set(5, AsObject(rect.get_yMin()));
        values->Set(6, AsObject(rect.get_yMax()));
        values->Set(7, AsObject(minWidth));
        values->Set(8, AsObject(maxWidth));
        values->Set(9, String::NewFromUTF8(stretchWidth != 0 ? IMGUITexts::kLayoutStretches : ""));
        values->Set(10, AsObject(minHeight));
        values->Set(11, AsObject(maxHeight));
        values->Set(12, String::NewFromUTF8(stretchHeight != 0 ? IMGUITexts::kLayoutStretches : ""));
        return Strings::Format(String::NewFromUTF8(IMGUITexts::kLayoutEntryFormat), values);
    }
}
