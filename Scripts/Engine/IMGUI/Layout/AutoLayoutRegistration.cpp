/*
 * Tells the script runtime about the automatic layout's types by pairing script-visible names with
 * C++ members. A single function goes through them, from the option enum and option class to the
 * base entry, the group and wrap entry derived from it, the cache and the static utility. Each
 * type gets one chained statement listing what it has of enum values, fields with an access flag,
 * and methods. Overloaded functions are picked through casts to pointer aliases declared ahead of
 * the chains that use them.
 */
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutWrapEntry.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

// The quoted names are what the script side is given. They are separate from the C++ identifiers
// beside them, so renaming a field leaves its script name alone until the string is changed too. A
// member without a line here is not registered by this function, as with the group's private
// Measure and Distribute.
void RegisterAutoLayoutScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using EntryWithStyle = void (AutoLayoutEntry::*)(float, float, float, float, const Ref<GUIStyle>&);
    using EntryWithOptions = void (AutoLayoutEntry::*)(float, float, float, float, const Ref<GUIStyle>&, const Ref<AutoLayoutEntry::Options>&);
    // The numbers come from the enumerators themselves, so the gap in them is kept: StretchHeight
    // is registered as 7 and Spacing as 13. A new kind needs both an enumerator and a Value call.
    r.Class<AutoLayoutOptionKind>("TarvoEngine", "AutoLayoutOptionKind")
        .Value("FixedWidth", AutoLayoutOptionKind::FixedWidth).Value("FixedHeight", AutoLayoutOptionKind::FixedHeight)
        .Value("MinWidth", AutoLayoutOptionKind::MinWidth).Value("MaxWidth", AutoLayoutOptionKind::MaxWidth)
        .Value("MinHeight", AutoLayoutOptionKind::MinHeight).Value("MaxHeight", AutoLayoutOptionKind::MaxHeight)
        .Value("StretchWidth", AutoLayoutOptionKind::StretchWidth).Value("StretchHeight", AutoLayoutOptionKind::StretchHeight)
        .Value("Spacing", AutoLayoutOptionKind::Spacing);
    // The value field is typed as a bare object, so nothing registered here ties its boxed type to
    // the kind.
    r.Class<AutoLayoutOption>("TarvoEngine", "AutoLayoutOption")
        .Field("kind", &AutoLayoutOption::kind, kFieldPublic)
        .Field("value", &AutoLayoutOption::value, kFieldPublic)
        .Method<&AutoLayoutOption::Ctor>(".ctor");
    // Two constructors share the name .ctor, one ending at the style and one also taking options.
    // A bare pointer to the overloaded Ctor would not say which is meant; the casts do. The
    // virtual methods are listed on this base class and not repeated for the group or the wrap
    // entry, which override some of them.
    r.Class<AutoLayoutEntry>("TarvoEngine", "AutoLayoutEntry")
        .Field("minWidth", &AutoLayoutEntry::minWidth, kFieldPublic)
        .Field("maxWidth", &AutoLayoutEntry::maxWidth, kFieldPublic)
        .Field("minHeight", &AutoLayoutEntry::minHeight, kFieldPublic)
        .Field("maxHeight", &AutoLayoutEntry::maxHeight, kFieldPublic)
        .Field("rect", &AutoLayoutEntry::rect, kFieldPublic)
        .Field("stretchWidth", &AutoLayoutEntry::stretchWidth, kFieldPublic)
        .Field("stretchHeight", &AutoLayoutEntry::stretchHeight, kFieldPublic)
        .Field("m_Style", &AutoLayoutEntry::m_Style, kFieldPrivate)
        .Method<static_cast<EntryWithStyle>(&AutoLayoutEntry::Ctor)>(".ctor")
        .Method<static_cast<EntryWithOptions>(&AutoLayoutEntry::Ctor)>(".ctor")
        .TARVO_METHOD(AutoLayoutEntry, get_style)
        .TARVO_METHOD(AutoLayoutEntry, set_style)
        .TARVO_METHOD(AutoLayoutEntry, get_margin)
        .TARVO_METHOD(AutoLayoutEntry, CalcWidth)
        .TARVO_METHOD(AutoLayoutEntry, CalcHeight)
        .TARVO_METHOD(AutoLayoutEntry, SetHorizontal)
        .TARVO_METHOD(AutoLayoutEntry, SetVertical)
        .TARVO_METHOD(AutoLayoutEntry, ApplyStyleSettings)
        .TARVO_METHOD(AutoLayoutEntry, ApplyOptions)
        .TARVO_METHOD(AutoLayoutEntry, ToString);
    // m_Margin is a public member in C++ yet is registered as private, so the flag passed here,
    // not the C++ access, describes it to scripts.
    r.Class<AutoLayoutGroup>("TarvoEngine", "AutoLayoutGroup")
        .Field("entries", &AutoLayoutGroup::entries, kFieldPublic)
        .Field("isVertical", &AutoLayoutGroup::isVertical, kFieldPublic)
        .Field("localCoords", &AutoLayoutGroup::localCoords, kFieldPublic)
        .Field("spacing", &AutoLayoutGroup::spacing, kFieldPublic)
        .Field("windowID", &AutoLayoutGroup::windowID, kFieldPublic)
        .Field("cursor", &AutoLayoutGroup::cursor, kFieldPublic)
        .Field("stretchableCountX", &AutoLayoutGroup::stretchableCountX, kFieldPublic)
        .Field("stretchableCountY", &AutoLayoutGroup::stretchableCountY, kFieldPublic)
        .Field("heightOptionGiven", &AutoLayoutGroup::heightOptionGiven, kFieldPublic)
        .Field("widthOptionGiven", &AutoLayoutGroup::widthOptionGiven, kFieldPublic)
        .Field("childMinWidth", &AutoLayoutGroup::childMinWidth, kFieldPublic)
        .Field("childMaxWidth", &AutoLayoutGroup::childMaxWidth, kFieldPublic)
        .Field("childMinHeight", &AutoLayoutGroup::childMinHeight, kFieldPublic)
        .Field("childMaxHeight", &AutoLayoutGroup::childMaxHeight, kFieldPublic)
        .Field("m_Margin", &AutoLayoutGroup::m_Margin, kFieldPrivate)
        .Method<&AutoLayoutGroup::Ctor>(".ctor")
        .TARVO_METHOD(AutoLayoutGroup, Add)
        .TARVO_METHOD(AutoLayoutGroup, GetNext)
        .TARVO_METHOD(AutoLayoutGroup, ResetCursor);
    // The three fields are public in C++ and flagged private here; the overridden CalcWidth and
    // CalcHeight appear only in the base entry's chain.
    r.Class<AutoLayoutWrapEntry>("TarvoEngine", "AutoLayoutWrapEntry")
        .Field("content", &AutoLayoutWrapEntry::content, kFieldPrivate)
        .Field("forcedMinHeight", &AutoLayoutWrapEntry::forcedMinHeight, kFieldPrivate)
        .Field("forcedMaxHeight", &AutoLayoutWrapEntry::forcedMaxHeight, kFieldPrivate)
        .Method<&AutoLayoutWrapEntry::Ctor>(".ctor");
    r.Class<AutoLayoutCache>("TarvoEngine", "AutoLayoutCache")
        .Field("currentGroup", &AutoLayoutCache::currentGroup, kFieldPublic)
        .Field("groupStack", &AutoLayoutCache::groupStack, kFieldPublic)
        .Field("areas", &AutoLayoutCache::areas, kFieldPublic)
        .Method<&AutoLayoutCache::Ctor>(".ctor");
    using ContentRect = Rect (*)(const Ref<GUIContent>&, const Ref<GUIStyle>&, const Ref<GUILayoutUtility::Options>&);
    using SizeRect = Rect (*)(float, float, const Ref<GUIStyle>&, const Ref<GUILayoutUtility::Options>&);
    // GetRect is registered twice under one name, told apart by its parameters: content, style and
    // options, or two floats, style and options. These functions are static, so the aliases are
    // plain function pointers, unlike the member pointers used for the entry's constructors.
    r.Class<GUILayoutUtility>("TarvoEngine", "GUILayoutUtility")
        .TARVO_METHOD(GUILayoutUtility, SelectLayoutCache)
        .TARVO_METHOD(GUILayoutUtility, BeginLayoutPass)
        .TARVO_METHOD(GUILayoutUtility, BeginWindowLayout)
        .Method<static_cast<ContentRect>(&GUILayoutUtility::GetRect)>("GetRect")
        .Method<static_cast<SizeRect>(&GUILayoutUtility::GetRect)>("GetRect")
        .TARVO_METHOD(GUILayoutUtility, BeginLayoutGroup)
        .TARVO_METHOD(GUILayoutUtility, BeginLayoutArea)
        .TARVO_METHOD(GUILayoutUtility, EndLayoutGroup)
        .TARVO_METHOD(GUILayoutUtility, CreateGroupOfType)
        .TARVO_METHOD(GUILayoutUtility, LayoutScreen)
        .TARVO_METHOD(GUILayoutUtility, LayoutBounded)
        .TARVO_METHOD(GUILayoutUtility, LayoutFreeGroup)
        .TARVO_METHOD(GUILayoutUtility, LayoutSingleGroup)
        .TARVO_METHOD(GUILayoutUtility, get_spaceStyle);
}
