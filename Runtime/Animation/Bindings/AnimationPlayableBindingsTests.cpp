// The clip and offset playables' internal calls: the handle and class
// checks before any native work, and the fields they read and write.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Bindings/AnimationPlayableBindings.h"
#include "Runtime/Animation/Director/DirectorTestSupport.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationOffsetPlayable.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Director/Playables.h"

namespace
{
// Lookup names spell out the parameter list. A struct passed by reference is written with & here
// and reaches the native function as a pointer, hence the pointer types in the CallInternal
// signatures below.
constexpr const char* kGetRotation =
    "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetRotation(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Quaternion&)";
constexpr const char* kSetRotation =
    "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetRotation(TarvoEngine.Experimental.Director.PlayableHandle&,TarvoEngine.Quaternion&)";
constexpr const char* kSetFootIK =
    "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetApplyFootIK(TarvoEngine.Experimental.Director.PlayableHandle&,bool)";
constexpr const char* kGetSpeed = "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetSpeed(TarvoEngine.Experimental.Director.PlayableHandle&)";

// Gives each test its own graph to create playables in, with the internal calls already
// registered.
class AnimationPlayableBindingsTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // A function-local static is initialised once per process, so the first test registers the
        // calls and later ones skip it. The comma operator turns the void call into a bool.
        static const bool registered = (RegisterAnimationPlayableBindings(), true);
        (void)registered;
        graph = MakeGraph();
    }
    PlayableGraph* graph = nullptr;
};

TEST_F(AnimationPlayableBindingsTest, TheRotationReadsNormalisedAndTheStoredValueStaysAsSet)
{
    AnimationOffsetPlayable* offset = CreateAnimationPlayable<AnimationOffsetPlayable>(*graph);
    PlayableHandle handle = offset->GetHandle();
    const struct
    {
        // The first row has no length and must read as the identity; the second has length 2 and
        // must come back halved.
        Quaternionf stored, read;
    } cases[] = { { { 0, 0, 0, 0 }, { 0, 0, 0, 1 } }, { { 0, 0, 2, 0 }, { 0, 0, 1, 0 } } };
    for (const auto& c : cases)
    {
        // The call takes a non-const pointer and the table is const, so a copy is passed.
        Quaternionf stored = c.stored;
        CallInternal<void(PlayableHandle*, Quaternionf*)>(kSetRotation, &handle, &stored);
        // Filled with a value that no row expects, so a call that wrote nothing would fail the
        // checks.
        Quaternionf read(9, 9, 9, 9);
        CallInternal<void(PlayableHandle*, Quaternionf*)>(kGetRotation, &handle, &read);
        EXPECT_FLOAT_EQ(c.read.z, read.z);
        EXPECT_FLOAT_EQ(c.read.w, read.w);
        // Checked after the read: z is still 2 in the second row, so normalising touched the
        // output alone.
        EXPECT_FLOAT_EQ(c.stored.z, offset->m_Rotation.z);
    }
}

TEST_F(AnimationPlayableBindingsTest, BadHandlesAndPlayablesOfAnotherClassRaiseBeforeAnyNativeWork)
{
    // A good handle of the wrong class for the offset call used further down.
    AnimationClipPlayable* clip = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
    clip->SetSpeed(0.5);
    PlayableHandle live = clip->GetHandle();
    EXPECT_FLOAT_EQ(0.5f, CallInternal<float(PlayableHandle*)>(kGetSpeed, &live));
    EXPECT_EQ("<none>", RaisedBy([&] { CallInternal<void(PlayableHandle*, bool)>(kSetFootIK, &live, false); }));
    EXPECT_FALSE(clip->m_ApplyFootIK);

    PlayableHandle neverCreated;
    // Differs from neverCreated only in its version, and that alone changes the expected error
    // from ArgumentException to ArgumentNullException.
    PlayableHandle nullNode;
    nullNode.m_Version = 1;
    // Same node as live but a version one higher; the mismatch is what gets reported as a deleted
    // playable.
    PlayableHandle stale = live;
    stale.m_Version = live.m_Version + 1;
    Quaternionf q;
    const struct
    {
        PlayableHandle* handle;
        std::string raised;
    } cases[] = {
        { &neverCreated, "System.ArgumentException: The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method" },
        { &nullNode, "System.ArgumentNullException: Value cannot be null.\nParameter name: The playable passed as an argument is null. Call IsValid() on "
                     "playables to verify that they are valid before you use them." },
        { &stale, "System.InvalidOperationException: The playable passed as an argument is invalid. It may have been deleted." },
        { &live, "System.ArgumentException: The playable passed as an argument is not an AnimationOffsetPlayable" },
    };
    // Each handle goes to the offset playable's call. Only live gets past the handle checks, so it
    // is the one that meets the class check.
    for (const auto& c : cases)
        EXPECT_EQ(c.raised, RaisedBy([&] { CallInternal<void(PlayableHandle*, Quaternionf*)>(kGetRotation, c.handle, &q); }));
}

// Goes through the script classes' own properties and not through call names, so it covers the
// whole path from script object to node.
TEST_F(AnimationPlayableBindingsTest, ScriptPlayablesReachTheirNodesThroughTheirHandles)
{
    AnimationClipPlayable* clip = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
    AnimationOffsetPlayable* offset = CreateAnimationPlayable<AnimationOffsetPlayable>(*graph);
    Ref<TarvoEngine::AnimationClipPlayable> clipScript = New<TarvoEngine::AnimationClipPlayable>();
    Ref<TarvoEngine::AnimationOffsetPlayable> offsetScript = New<TarvoEngine::AnimationOffsetPlayable>();
    // ToNative gives the script object's handle field as a native handle, so the assignments below
    // bind each script playable to its node in place.
    const ::PlayableHandle clipHandle = clip->GetHandle();
    const ::PlayableHandle offsetHandle = offset->GetHandle();
    *TarvoEngine::ToNative(clipScript->m_Handle) = clipHandle;
    *TarvoEngine::ToNative(offsetScript->m_Handle) = offsetHandle;

    EXPECT_TRUE(clipScript->IsValid());
    clipScript->set_speed(2.0f);
    EXPECT_DOUBLE_EQ(2.0, clip->GetSpeed());
    clipScript->set_removeStartOffset(true);
    EXPECT_TRUE(TarvoEngine::AnimationClipPlayable::GetRemoveStartOffset(clipScript->m_Handle));
    // No clip has been set yet, which exercises the null branch of GetAnimationClip.
    EXPECT_TRUE(clipScript->get_clip() == nullptr);
    // A clip comes back as the script clip type, by its engine type.
    AnimationClip* walk = ProduceForTest<AnimationClip>();
    walk->SetName("Walk");
    clip->SetClip(walk);
    Ref<TarvoEngine::AnimationClip> walkScript = clipScript->get_clip();
    ASSERT_FALSE(walkScript == nullptr);
    EXPECT_EQ(TarvoEngine::AnimationClip::StaticClass(), walkScript->GetClass());
    EXPECT_EQ("Walk", walkScript->get_name()->ToUTF8());
    // The clip is detached before it is destroyed, so the playable is not left holding a dead
    // object.
    clip->SetClip(nullptr);
    DestroySingleObject(walk);
    offsetScript->set_position(TarvoEngine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(2.0f, offset->m_Position.y);
    // Set with length 2 and read back through script with length 1.
    offsetScript->set_rotation(TarvoEngine::Quaternion(0.0f, 0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, offsetScript->get_rotation().z);
    // An offset playable's handle in a clip playable's call.
    EXPECT_EQ("System.ArgumentException: The playable passed as an argument is not an AnimationClipPlayable",
        RaisedBy([&] { TarvoEngine::AnimationClipPlayable::GetSpeed(offsetScript->m_Handle); }));
}

TEST_F(AnimationPlayableBindingsTest, HandlesAreEqualOnlyWithTheSameNodeAndVersion)
{
    TarvoEngine::PlayableHandle a;
    // A made-up node value will do: a and b are only compared and hashed, and IsValid is asked of
    // a default handle.
    a.m_Handle.value = 0x12345678;
    a.m_Version = 3;
    TarvoEngine::PlayableHandle b = a;
    b.m_Version = 5;
    // Equals takes an object, so the struct is boxed first. A null object compares unequal and
    // does not raise.
    EXPECT_TRUE(a.Equals(AsObject(a)));
    EXPECT_FALSE(a.Equals(AsObject(b)));
    EXPECT_FALSE(a.Equals(Ref<ScriptObject>()));
    EXPECT_FALSE(TarvoEngine::PlayableHandle::SameHandle(a, b));
    // The version is mixed into the hash by xor, so the equal node parts cancel and 3 ^ 5 = 6
    // remains.
    EXPECT_EQ(3 ^ 5, a.GetHashCode() ^ b.GetHashCode());
    EXPECT_FALSE(TarvoEngine::PlayableHandle().IsValid());
    // The first 31 characters are the exception type with its colon and space, so the message text
    // after them is left open.
    EXPECT_EQ("System.NullReferenceException: ", RaisedBy([] { TarvoEngine::Playable::op_Implicit(Ref<TarvoEngine::Playable>()); }).substr(0, 31));
}
}
