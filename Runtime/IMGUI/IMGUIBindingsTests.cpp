// The module's whole family of internal calls, counted by script class:
// a call missing from a class, or one registered twice under two names,
// changes its count.
#include <map>
#include <string>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/IMGUI/IMGUIBindings.h"

TEST(IMGUIBindings, EveryClassHasItsCallsAndTheWindowCallsResolve)
{
    RegisterIMGUIBindings();
    std::map<std::string, int32_t> counts;
    // The lambda captures nothing and gets the map through the context pointer instead, which it
    // casts back to the map's type.
    InternalCalls::ForEach(
        [](const InternalCallEntry& entry, void* context) {
            const std::string name = entry.name;
            // Splits at the first "::", so "TarvoEngine.GUI::INTERNAL_CALL_DragWindow" counts for
            // "TarvoEngine.GUI"; names without the separator are left out.
            const size_t separator = name.find("::");
            if (separator != std::string::npos)
                ++(*static_cast<std::map<std::string, int32_t>*>(context))[name.substr(0, separator)];
        },
        &counts);
    const std::map<std::string, int32_t> expected = {
        { "TarvoEngine.Event", 19 },
        { "TarvoEngine.GUI", 16 },
        { "TarvoEngine.GUILayoutUtility", 2 },
        { "TarvoEngine.GUISettings", 1 },
        { "TarvoEngine.GUIStyleState", 6 },
        { "TarvoEngine.GUIStyle", 54 },
        { "TarvoEngine.GUIUtility", 15 },
        { "TarvoEngine.GUIClip", 4 },
    };
    // Sums the listed classes only: 19 + 16 + 2 + 1 + 6 + 54 + 15 + 4 = 117. A new call needs both
    // its class count and this total raised. Looking up a class without calls yields 0, which
    // fails its own check.
    int32_t total = 0;
    for (const auto& [klass, count] : expected)
    {
        EXPECT_EQ(count, counts[klass]) << klass;
        total += counts[klass];
    }
    EXPECT_EQ(117, total);
    // The counts can't tell one name from another, so the four window calls are also looked up by
    // name.
    for (const char* name : { "TarvoEngine.GUI::INTERNAL_CALL_Internal_DoWindow", "TarvoEngine.GUI::INTERNAL_CALL_DragWindow",
             "TarvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect", "TarvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow" })
        EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
}
