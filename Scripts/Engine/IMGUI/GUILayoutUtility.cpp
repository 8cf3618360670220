#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutWrapEntry.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoEngine
{
    namespace
    {
        EventType CurrentEventType() { return Event::get_current()->get_type(); }

        // A style whose height follows the width it is given.
        bool WrapsWithWidth(const Ref<GUIStyle>& style)
        {
            return style->get_fixedHeight() == 0 && style->get_wordWrap() && style->get_imagePosition() != ImagePosition::ImageOnly;
        }

        // The last MaxWidth and MaxHeight options, 0 where none was given.
        Vector2 MeasureConstraint(const Ref<GUILayoutUtility::Options>& options)
        {
            Vector2 constraint(0, 0);
            if (options.IsNull())
                return constraint;
            for (int32_t i = 0; i < options->GetLength(); ++i)
            {
                const Ref<AutoLayoutOption> option = (*options)[i];
                if (option->kind == AutoLayoutOptionKind::MaxWidth)
                    constraint.x = Unbox<float>(option->value);
                else if (option->kind == AutoLayoutOptionKind::MaxHeight)
                    constraint.y = Unbox<float>(option->value);
            }
            return constraint;
        }

        Vector2 ScreenSizeInPoints()
        {
            const float pixelsPerPoint = GUIUtility::get_pixelsPerPoint();
            return Vector2(static_cast<float>(Screen::get_width()) / pixelsPerPoint, static_cast<float>(Screen::get_height()) / pixelsPerPoint);
        }
    }

    Ref<GUILayoutUtility::Caches> GUILayoutUtility::Stored(bool isWindow)
    {
        StaticRef<Caches>& stored = isWindow ? s_StoredWindows : s_StoredLayouts;
        if (!stored)
            stored = New<Caches>();
        return stored;
    }

    Ref<AutoLayoutCache> GUILayoutUtility::Working()
    {
        if (!s_Working)
            s_Working = New<AutoLayoutCache>();
        return s_Working;
    }

    Ref<AutoLayoutCache> GUILayoutUtility::SelectLayoutCache(int32_t id, bool isWindow)
    {
        const Ref<Caches> stored = Stored(isWindow);
        Ref<AutoLayoutCache> cache;
        if (!stored->TryGetValue(id, cache))
        {
            cache = New<AutoLayoutCache>();
            stored->set_Item(id, cache);
        }
        Working()->CopyFrom(*cache);
        return cache;
    }

    void GUILayoutUtility::BeginLayoutPass(int32_t instanceID)
    {
        const Ref<AutoLayoutCache> cache = SelectLayoutCache(instanceID, false);
        if (CurrentEventType() != EventType::Layout)
            return;
        // SelectLayoutCache shared the cache's stack with the working one.
        const Ref<AutoLayoutCache> working = Working();
        cache->currentGroup = working->currentGroup = New<AutoLayoutGroup>();
        working->groupStack->Clear();
        working->groupStack->Push(working->currentGroup);
        cache->areas = working->areas = New<AutoLayoutGroup>();
    }

    void GUILayoutUtility::BeginWindowLayout(int32_t windowID, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        const Ref<AutoLayoutCache> cache = SelectLayoutCache(windowID, true);
        if (CurrentEventType() != EventType::Layout)
            return;
        const Ref<AutoLayoutCache> working = Working();
        const Ref<AutoLayoutGroup> root = New<AutoLayoutGroup>();
        cache->currentGroup = working->currentGroup = root;
        root->set_style(style);
        root->windowID = windowID;
        if (!options.IsNull())
            root->ApplyOptions(options);
        working->groupStack->Clear();
        working->groupStack->Push(root);
        cache->areas = working->areas = New<AutoLayoutGroup>();
    }

    Rect GUILayoutUtility::GetRect(const Ref<GUIContent>& content, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        GUIUtility::CheckOnGUI();
        const EventType type = CurrentEventType();
        if (type == EventType::Used)
            return s_DummyRect;
        if (type != EventType::Layout)
            return Working()->currentGroup->GetNext()->rect;
        Ref<AutoLayoutEntry> entry;
        if (WrapsWithWidth(style))
            entry = New<AutoLayoutWrapEntry>(style, content, options);
        else
        {
            const Vector2 size = style->CalcSizeWithConstraints(content, MeasureConstraint(options));
            entry = New<AutoLayoutEntry>(size.x, size.x, size.y, size.y, style, options);
        }
        Working()->currentGroup->Add(entry);
        return s_DummyRect;
    }

    Rect GUILayoutUtility::GetRect(float width, float height, const Ref<GUIStyle>& style, const Ref<Options>& options)
    {
        const EventType type = CurrentEventType();
        if (type == EventType::Used)
            return s_DummyRect;
        if (type != EventType::Layout)
            return Working()->currentGroup->GetNext()->rect;
        Working()->currentGroup->Add(New<AutoLayoutEntry>(width, width, height, height, style, options));
        return s_DummyRect;
    }

    Ref<AutoLayoutGroup> GUILayoutUtility::BeginGroupIn(const Ref<AutoLayoutGroup>& parent, const Ref<GUIStyle>& style, const Ref<Options>& options,
        const Ref<Type>& layoutType)
    {
        const EventType type = CurrentEventType();
        Ref<AutoLayoutGroup> group;
        if (type == EventType::Layout || type == EventType::Used)
        {
            group = CreateGroupOfType(layoutType);
            group->set_style(style);
            if (!options.IsNull())
                group->ApplyOptions(options);
            parent->Add(group);
        }
        else
        {
            group = As<AutoLayoutGroup>(parent->GetNext());
            if (group.IsNull())
                Raise(New<ArgumentException>(Strings::Format(String::NewFromUTF8(IMGUITexts::kLayoutGroupMismatchFormat),
                    String::NewFromUTF8(EventTypeName(Event::get_current()->get_rawType())))));
            group->ResetCursor();
        }
        PushGroup(group);
        return group;
    }

    void GUILayoutUtility::PushGroup(const Ref<AutoLayoutGroup>& group)
    {
        const Ref<AutoLayoutCache> working = Working();
        working->groupStack->Push(group);
        working->currentGroup = group;
    }

    Ref<AutoLayoutGroup> GUILayoutUtility::BeginLayoutGroup(const Ref<GUIStyle>& style, const Ref<Options>& options, const Ref<Type>& layoutType)
    {
        return BeginGroupIn(Working()->currentGroup, style, options, layoutType);
    }

    Ref<AutoLayoutGroup> GUILayoutUtility::BeginLayoutArea(const Ref<GUIStyle>& style, const Ref<Type>& layoutType)
    {
        return BeginGroupIn(Working()->areas, style, Ref<Options>(), layoutType);
    }

    void GUILayoutUtility::EndLayoutGroup()
    {
        const Ref<AutoLayoutCache> working = Working();
        working->groupStack->Pop();
        working->currentGroup = working->groupStack->get_Count() == 0 ? Ref<AutoLayoutGroup>() : working->groupStack->Peek();
    }

    Ref<AutoLayoutGroup> GUILayoutUtility::CreateGroupOfType(const Ref<Type>& layoutType)
    {
        if (!Type::Of(AutoLayoutGroup::StaticClass())->IsAssignableFrom(layoutType))
            Raise(New<ArgumentException>(String::NewFromUTF8(IMGUITexts::kLayoutGroupTypeWrong)));
        return Cast<AutoLayoutGroup>(Activator::CreateInstance(layoutType));
    }

    void GUILayoutUtility::LayoutRoot(float width, float height)
    {
        const Ref<AutoLayoutGroup> root = Working()->currentGroup;
        root->CalcWidth();
        root->SetHorizontal(0, width);
        root->CalcHeight();
        root->SetVertical(0, height);
    }

    void GUILayoutUtility::LayoutScreen()
    {
        const Vector2 screen = ScreenSizeInPoints();
        LayoutRoot(screen.x, screen.y);
        LayoutFreeGroup(Working()->areas);
    }

    void GUILayoutUtility::LayoutBounded()
    {
        const Ref<AutoLayoutGroup> root = Working()->currentGroup;
        if (root->windowID == -1)
        {
            // The limits are read after each measure: the width pass runs
            // before the height is measured.
            const Vector2 screen = ScreenSizeInPoints();
            root->CalcWidth();
            root->SetHorizontal(0, std::min(screen.x, root->maxWidth));
            root->CalcHeight();
            root->SetVertical(0, std::min(screen.y, root->maxHeight));
        }
        else
            LayoutSingleGroup(root);
        LayoutFreeGroup(Working()->areas);
    }

    void GUILayoutUtility::LayoutFreeGroup(const Ref<AutoLayoutGroup>& holder)
    {
        const int32_t count = holder->entries->get_Count();
        for (int32_t i = 0; i < count; ++i)
            LayoutSingleGroup(Cast<AutoLayoutGroup>(holder->entries->get_Item(i)));
        holder->ResetCursor();
    }

    void GUILayoutUtility::LayoutSingleGroup(const Ref<AutoLayoutGroup>& group)
    {
        const float minWidth = group->minWidth, maxWidth = group->maxWidth;
        group->CalcWidth();
        group->SetHorizontal(group->rect.get_x(), Mathf::Clamp(group->maxWidth, minWidth, maxWidth));
        const float minHeight = group->minHeight, maxHeight = group->maxHeight;
        group->CalcHeight();
        group->SetVertical(group->rect.get_y(), Mathf::Clamp(group->maxHeight, minHeight, maxHeight));
    }

    Ref<GUIStyle> GUILayoutUtility::get_spaceStyle()
    {
        if (!s_SpaceStyle)
            s_SpaceStyle = New<GUIStyle>();
        Ref<GUIStyle> style = s_SpaceStyle;
        style->set_stretchWidth(false);
        return style;
    }
}
