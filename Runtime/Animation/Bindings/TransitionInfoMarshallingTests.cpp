// The transition record's one field that changes form: "any state" as a
// byte in scripts and a 32-bit integer natively.
#include <gtest/gtest.h>
#include <cstddef>
#include "Runtime/Animation/Bindings/TransitionInfoMarshalling.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"

namespace TransitionInfoMarshallingTests
{
TEST(TransitionInfoMarshalling, AnyStateCrossesAsItsByteAndComesBackAsNonZero)
{
    static_assert(sizeof(TarvoEngine::AnimatorTransitionInfo) == sizeof(ScriptAnimatorTransitionInfo), "the script record is the layout native code reads");
    // Scripts and native code share this memory, so the one-byte field and the field after it must
    // sit at the same offsets; equal sizes alone would not show that.
    static_assert(offsetof(TarvoEngine::AnimatorTransitionInfo, m_AnyState) == offsetof(ScriptAnimatorTransitionInfo, anyState));
    static_assert(offsetof(TarvoEngine::AnimatorTransitionInfo, m_TransitionType) == offsetof(ScriptAnimatorTransitionInfo, transitionType));
    // The 7 shows that the byte crosses unchanged and is not reduced to 1.
    for (const auto& [byte, crossed] : { std::pair{ 0, 0 }, std::pair{ 1, 1 }, std::pair{ 7, 7 } })
    {
        ScriptAnimatorTransitionInfo script = { 1, 2, 3, 0.5f, uint8_t(byte), 6 };
        AnimatorTransitionInfoNative native;
        TransitionInfoToNative(script, native);
        EXPECT_EQ(crossed, native.anyState) << byte;
        EXPECT_EQ(6, native.transitionType);
        EXPECT_EQ(0.5f, native.transitionProgress);
    }
    // 256 has a zero low byte, so a plain narrowing would give 0 here; -1 shows that negative
    // values count as set.
    for (const auto& [value, back] : { std::pair{ 0, 0 }, std::pair{ 1, 1 }, std::pair{ 256, 1 }, std::pair{ -1, 1 } })
    {
        AnimatorTransitionInfoNative native;
        native.anyState = value;
        native.nameHash = 3;
        // Starts zeroed, so the 3 checked below can only come from the copy.
        ScriptAnimatorTransitionInfo script = {};
        TransitionInfoFromNative(native, script);
        EXPECT_EQ(back, script.anyState) << value;
        EXPECT_EQ(3, script.nameHash);
    }
}
}
