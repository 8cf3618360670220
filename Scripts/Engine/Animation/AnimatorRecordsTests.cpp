// The animator records' script members: the name tests of the state and
// transition records, the transition's type flags, and the controller
// parameter's value equality.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"

namespace AnimatorRecordTests
{
using namespace TarvoEngine;

// Fills records and parameters by hand and checks their members directly, so no animator is
// needed. The expected hashes come from Animator::StringToHash, the same function the name tests
// call, so these tests cover which fields are compared and not the hash values themselves. Both
// tests open a ScriptFrameScope before they create strings or objects. The second one also
// registers its derived class before making an instance of it.
Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

// A class of its own: a base parameter never equals one.
class DerivedParameter : public AnimatorControllerParameter
{
    // The namespace, name and image given here are repeated in the registration inside the
    // equality test; keep the two in step.
    TARVO_CLASS_NAMED(DerivedParameter, AnimatorControllerParameter, "DerivedParameter", "Tests", "AnimatorRecordTests.dll")
};

TEST(AnimatorRecords, StateAndTransitionNamesMatchByTheirHashes)
{
    ScriptFrameScope frame;
    AnimatorStateInfo state;
    // Three different names go into the three fields, so each name in the loop below can match
    // through one field only.
    state.m_FullPath = Animator::StringToHash(Text("Base.Run"));
    state.m_Name = Animator::StringToHash(Text("Run"));
    state.m_Path = Animator::StringToHash(Text("Base"));
    state.m_Tag = Animator::StringToHash(Text("Moving"));
    // Any nonzero value counts as looping, which a 1 here would not show.
    state.m_Loop = 2;
    for (const char* name : { "Base.Run", "Run", "Base" })
        EXPECT_TRUE(state.MatchesName(Text(name))) << name;
    EXPECT_FALSE(state.MatchesName(Text("Walk")));
    EXPECT_TRUE(state.MatchesTag(Text("Moving")));
    // "Run" is the state's name, so this fails if the tag test ever looks at m_Name.
    EXPECT_FALSE(state.MatchesTag(Text("Run")));
    EXPECT_TRUE(state.get_loop());

    AnimatorTransitionInfo transition;
    transition.m_Name = Animator::StringToHash(Text("Run -> Walk"));
    transition.m_FullPath = Animator::StringToHash(Text("Base.Run -> Base.Walk"));
    transition.m_UserName = Animator::StringToHash(Text("slow down"));
    EXPECT_TRUE(transition.MatchesName(Text("Run -> Walk")));
    EXPECT_TRUE(transition.MatchesName(Text("Base.Run -> Base.Walk")));
    // The user name is held in the record but must not count as a name.
    EXPECT_FALSE(transition.MatchesName(Text("slow down")));
    EXPECT_TRUE(transition.MatchesUserName(Text("slow down")));
    // 6 is binary 110 and sets both flags, 2 and 4 set one each, and 1 sets neither.
    for (const auto& [type, flag2, flag4] : { std::tuple{ 6, true, true }, std::tuple{ 2, true, false }, std::tuple{ 4, false, true }, std::tuple{ 1, false, false } })
    {
        transition.m_TransitionType = type;
        EXPECT_EQ(flag2, transition.get_typeFlag2()) << type;
        EXPECT_EQ(flag4, transition.get_typeFlag4()) << type;
    }
}

TEST(AnimatorRecords, ParametersAreEqualByValueAndOnlyToTheirOwnClass)
{
    // A function-local static registers the class once per process, even when the test is repeated
    // in the same run.
    static const int32_t s_Errors = [] {
        ScriptRegistration r("AnimatorRecordTests.dll");
        r.Class<DerivedParameter>("Tests", "DerivedParameter");
        return r.GetErrorCount();
    }();
    ASSERT_EQ(0, s_Errors);
    ScriptFrameScope frame;
    // Type, bool default and the untouched int default are the same for every parameter made here,
    // so two of them can differ only in name, float default or class.
    auto make = [](Ref<AnimatorControllerParameter> parameter, const char* name, float value) {
        parameter->m_Name = name != nullptr ? Text(name) : Ref<String>();
        parameter->m_Type = 1;
        parameter->m_DefaultFloat = value;
        parameter->m_DefaultBool = true;
        return parameter;
    };
    // Two separate objects, so their equality cannot come from being the same reference.
    Ref<AnimatorControllerParameter> a = make(New<AnimatorControllerParameter>(), "Speed", 0.5f);
    Ref<AnimatorControllerParameter> b = make(New<AnimatorControllerParameter>(), "Speed", 0.5f);
    EXPECT_TRUE(a->Equals(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(make(New<AnimatorControllerParameter>(), "Speed", 0.25f)));
    EXPECT_FALSE(a->Equals(make(New<AnimatorControllerParameter>(), "Jump", 0.5f)));
    EXPECT_FALSE(a->Equals(Ref<ScriptObject>()));
    // Carries the same values as the first parameter, which leaves the class as the only reason to
    // be unequal.
    Ref<AnimatorControllerParameter> derived = make(New<DerivedParameter>(), "Speed", 0.5f);
    // The other object must be exactly a parameter.
    EXPECT_FALSE(a->Equals(derived));
    Ref<AnimatorControllerParameter> unnamed = make(New<AnimatorControllerParameter>(), nullptr, 0.5f);
    // Set only in the handler, so a GetHashCode that returns normally fails the test.
    bool raised = false;
    try
    {
        unnamed->GetHashCode();
    }
    catch (NullReferenceException*)
    {
        HandledScriptException handled;
        raised = true;
    }
    EXPECT_TRUE(raised);
}
}
