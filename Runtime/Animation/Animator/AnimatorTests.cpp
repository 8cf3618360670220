// The Animator's stored settings, old data among them, and its parameter
// writes from scripts: the statuses, the warnings they earn and the
// null-reference rule of the internal calls.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorParameters.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorTests
{
// Version 2 stored whether the animator ran in the fixed loop.
struct OldAnimatorFields
{
    bool animatePhysics = false;
    // When false, m_AnimatePhysics is left out of the transfer altogether, so the stored data has
    // no such field, which is different from a stored false.
    bool storePhysics = true;

    static const char* GetTypeString() { return "Animator"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferOldBehaviourFields(transfer);
        PPtr<Object> avatar;
        // The pointer is a plain PPtr<Object> left at its default; the type name is passed by hand
        // so the stored layout still says PPtr<Avatar>. The controller below is stored the same
        // way.
        transfer.TransferWithTypeName(avatar, "m_Avatar", "PPtr<Avatar>");
        PPtr<Object> controller;
        transfer.TransferWithTypeName(controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
        // The culling mode 2 and the root motion flag are checked again after the read, which
        // shows that the fields beside the converted one keep their stored values.
        int32_t culling = 2;
        transfer.Transfer(culling, "m_CullingMode");
        bool applyRootMotion = true;
        transfer.Transfer(applyRootMotion, "m_ApplyRootMotion");
        if (storePhysics)
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        transfer.Align();
    }
};

TEST(AnimatorFields, ResetDefaultsAndVersionTwoAnimatePhysicsReadsAsTheFixedUpdateMode)
{
    TestGameObjects objects;
    Animator* fresh = objects.Make<Animator>();
    // Both fields are first moved off the values expected below, so the checks pass only if Reset
    // really writes them.
    fresh->m_UpdateMode = 2;
    fresh->m_HasTransformHierarchy = false;
    fresh->Reset();
    EXPECT_EQ(0, fresh->GetUpdateMode());
    EXPECT_TRUE(fresh->GetHasTransformHierarchy());

    struct Case
    {
        bool stored;
        bool animatePhysics;
        int32_t updateMode;
    };
    // Only a stored true gives update mode 1; a stored false and an absent field both give 0. Not
    // stored with true would repeat the third case, since the flag is never written then.
    for (const Case& c : { Case{ true, true, 1 }, Case{ true, false, 0 }, Case{ false, false, 0 } })
    {
        // The trace number packs both flags: 11, 10 and 0 for the three cases.
        SCOPED_TRACE(c.stored * 10 + c.animatePhysics);
        OldAnimatorFields old;
        old.animatePhysics = c.animatePhysics;
        old.storePhysics = c.stored;
        Bytes bytes;
        TypeTree tree;
        StoreFixture(old, "Animator", bytes, tree);
        Animator* animator = objects.Make<Animator>();
        // No case expects 2, so a read that left the mode untouched would fail in each of them,
        // the one without the field included.
        animator->m_UpdateMode = 2;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { animator->SerializeSafeRead(reader); });
        EXPECT_EQ(c.updateMode, animator->GetUpdateMode());
        EXPECT_EQ(2, animator->GetCullingMode());
        EXPECT_TRUE(animator->GetApplyRootMotion());
    }
}

TEST(AnimatorParameters, OnlyASingleMismatchMissingOrCurveStatusIsReportedAndNamedAsAsked)
{
    TestGameObjects objects;
    Animator* animator = objects.Make<Animator>();
    struct Case
    {
        // Statuses combine as bits. A report that merely tested for the missing bit would warn on
        // written and missing together, which has to stay silent.
        int32_t status;
        // Null means that no message is expected from either call.
        const char* byName;
        const char* byId;
    };
    const Case cases[] = {
        { Animator::kParameterTypeMismatch, "Parameter type 'Speed' does not match.", "Parameter type 'Hash -5' does not match." },
        { Animator::kParameterMissing, "Parameter 'Speed' does not exist.", "Parameter 'Hash -5' does not exist." },
        { Animator::kParameterDrivenByCurve, "Parameter 'Speed' is controlled by a curve.", "Parameter 'Hash -5' is controlled by a curve." },
        { Animator::kParameterWritten, nullptr, nullptr },
        // Two playables, one of which knew the parameter.
        { Animator::kParameterWritten | Animator::kParameterMissing, nullptr, nullptr },
        { Animator::kControllerNotInitialized, nullptr, nullptr },
        { Animator::kNoTargetOutput, nullptr, nullptr },
        { 0, nullptr, nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        LogCapture log;
        // Both calls log into the same capture, by name first and by id second; the indexes 0 and
        // 1 below depend on that order.
        ReportParameterError(c.status, "Speed", *animator);
        ReportParameterErrorById(c.status, -5);
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // An assert, because the lines after it index into messages and must not run when the
        // count is wrong.
        ASSERT_EQ(c.byName != nullptr ? 2u : 0u, messages.size());
        if (c.byName == nullptr)
            continue;
        EXPECT_EQ(c.byName, messages[0].message);
        EXPECT_EQ(kLogTypeWarning, messages[0].type);
        EXPECT_EQ(c.byId, messages[1].message);
    }
}

TEST(AnimatorParameters, AnUntargetedAnimatorAnswersNoTargetSilentlyAndANullOneRaises)
{
    TestGameObjects objects;
    Animator* animator = objects.Make<Animator>();
    // States the precondition: with no playables bound, the writes below have nowhere to go.
    EXPECT_FALSE(animator->HasBoundPlayables());
    EXPECT_EQ(Animator::kNoTargetOutput, animator->SetFloat(1, 1.0f));
    EXPECT_EQ(Animator::kNoTargetOutput, animator->SetBool(1, true));
    EXPECT_EQ(Animator::kNoTargetOutput, animator->SetTrigger(1));
    EXPECT_EQ(Animator::kNoTargetOutput, animator->ResetTrigger(1));

    // A script animator without a native one.
    ScriptFrameScope frame;
    bool raised = false;
    try
    {
        // The script object has no native animator behind it, so the call has to raise instead of
        // returning a status. If it returned normally, raised would stay false and the check after
        // the catch would fail.
        New<TarvoEngine::Animator>()->SetTrigger(4);
    }
    catch (NullReferenceException*)
    {
        HandledScriptException handled;
        raised = true;
    }
    EXPECT_TRUE(raised);
}
}
