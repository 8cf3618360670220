/*
 * Runs the registration of the IMGUI internal calls, then asks the internal call table for a list
 * of full script names, one by one. The list is written out by hand, apart from the registering
 * code, so a call that is dropped or misspelt there shows up here as a name that doesn't resolve.
 * Only presence is tested: none of the listed calls is invoked, and signatures and results are not
 * compared.
 */
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/IMGUI/IMGUIBindings.h"

// The list covers styles, states, GUI's materials and no-ops, the settings and the default skin.
// The measuring calls, such as Internal_CalcSize, are not in it, so a pass says nothing about
// them.
TEST(GUIStyleBindings, EveryStyleStateAndResourceCallResolvesByItsFullName)
{
    RegisterIMGUIBindings();
    // Prefixes such as INTERNAL_CALL_ and INTERNAL_get_ are part of the registered name and have
    // to be spelt out here too.
    const char* const names[] = {
        "TarvoEngine.GUIStyleState::Init", "TarvoEngine.GUIStyleState::Cleanup", "TarvoEngine.GUIStyleState::SetBackgroundInternal",
        "TarvoEngine.GUIStyleState::GetBackgroundInternal", "TarvoEngine.GUIStyleState::GetBackgroundInternalFromDeserialization",
        "TarvoEngine.GUIStyleState::INTERNAL_set_textColor", "TarvoEngine.GUIStyle::Init", "TarvoEngine.GUIStyle::InitCopy",
        "TarvoEngine.GUIStyle::Cleanup", "TarvoEngine.GUIStyle::get_name", "TarvoEngine.GUIStyle::set_name",
        "TarvoEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr", "TarvoEngine.GUIStyle::AssignStyleState",
        "TarvoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr", "TarvoEngine.GUIStyle::AssignRectOffset",
        "TarvoEngine.GUIStyle::get_imagePosition", "TarvoEngine.GUIStyle::set_imagePosition", "TarvoEngine.GUIStyle::get_alignment",
        "TarvoEngine.GUIStyle::set_alignment", "TarvoEngine.GUIStyle::get_wordWrap", "TarvoEngine.GUIStyle::set_wordWrap",
        "TarvoEngine.GUIStyle::get_clipping", "TarvoEngine.GUIStyle::set_clipping", "TarvoEngine.GUIStyle::get_fixedWidth",
        "TarvoEngine.GUIStyle::set_fixedWidth", "TarvoEngine.GUIStyle::get_fixedHeight", "TarvoEngine.GUIStyle::set_fixedHeight",
        "TarvoEngine.GUIStyle::get_stretchWidth", "TarvoEngine.GUIStyle::set_stretchWidth", "TarvoEngine.GUIStyle::get_stretchHeight",
        "TarvoEngine.GUIStyle::set_stretchHeight", "TarvoEngine.GUIStyle::get_fontSize", "TarvoEngine.GUIStyle::set_fontSize",
        "TarvoEngine.GUIStyle::get_fontStyle", "TarvoEngine.GUIStyle::set_fontStyle", "TarvoEngine.GUIStyle::get_richText",
        "TarvoEngine.GUIStyle::set_richText", "TarvoEngine.GUIStyle::INTERNAL_get_contentOffset", "TarvoEngine.GUIStyle::INTERNAL_set_contentOffset",
        "TarvoEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", "TarvoEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
        "TarvoEngine.GUIStyle::SetFontInternal", "TarvoEngine.GUIStyle::GetFontInternal", "TarvoEngine.GUIStyle::GetFontInternalDuringLoadingThread",
        "TarvoEngine.GUIStyle::SetDefaultFont", "TarvoEngine.GUIStyle::Internal_GetLineHeight", "TarvoEngine.GUI::get_blendMaterial",
        "TarvoEngine.GUI::get_blitMaterial", "TarvoEngine.GUI::Internal_SetTooltip", "TarvoEngine.GUI::InternalRepaintEditorWindow",
        "TarvoEngine.GUI::get_usePageScrollbars", "TarvoEngine.GUISettings::Internal_GetCursorFlashSpeed", "TarvoEngine.GUIUtility::Internal_GetDefaultSkin",
    };
    // EXPECT, not ASSERT, so that one run reports every name that is absent.
    for (const char* name : names)
        EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
}
