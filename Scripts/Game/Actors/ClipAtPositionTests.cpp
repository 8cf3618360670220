// A clip played at a position, as the enemies play their shot sounds: an
// object made there with a fully 3D source, destroyed once the clip has
// played at the time scale (at least 0.01); without a clip the object goes
// at once and the caller gets NullReferenceException.
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Transform.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    namespace TE = TarvoEngine;

    // One call caught by the Destroy double, with the delay in seconds.
    struct DestroyCall
    {
        ScriptObject* object;
        float delay;
    };

    // The double takes a plain function, which cannot reach the fixture, so the record is a
    // static. It outlives a test, which is why SetUp clears it.
    std::vector<DestroyCall>& Destroys()
    {
        static std::vector<DestroyCall> s_Destroys;
        return s_Destroys;
    }

    // SetUp does not reset this value; each case sets its own before it plays the clip.
    float& TimeScale()
    {
        static float s_TimeScale = 1.0f;
        return s_TimeScale;
    }

    void RecordDestroy(ScriptObject* object, float delay) { Destroys().push_back({ object, delay }); }
    float ReadTimeScale() { return TimeScale(); }

    class ClipAtPositionTest : public GameTests::GameFrameTest
    {
    protected:
        // Destroyed with the fixture's roots, whatever the double did.
        void KeepAsRoot(ScriptObject* object) { m_Roots.push_back(Scripting::GetWrapperNativePtr(ToScriptingObject(object))->GetInstanceID()); }

        void SetUp() override
        {
            GameFrameTest::SetUp();
            Destroys().clear();
        }

        // The double only records. The holder object stays alive after the call, so the test can
        // inspect it, and must then hand it to KeepAsRoot to have it cleaned up.
        ScopedInternalCallDouble<void(ScriptObject*, float)> m_Destroy{ "TarvoEngine.Object::Destroy(TarvoEngine.Object,System.Single)", &RecordDestroy };
        ScopedInternalCallDouble<float()> m_TimeScale{ "TarvoEngine.Time::get_timeScale()", &ReadTimeScale };
    };

    TEST_F(ClipAtPositionTest, TheObjectLivesForTheClipAtTheTimeScaleAndANullClipLeavesNone)
    {
        AudioClip* native = static_cast<AudioClip*>(Object::Produce(&TypeRecords::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        native->Reset();
        // The expected delays derive from this length; the clip is given no sound data.
        native->m_Length = 0.5f;
        Ref<TE::AudioClip> clip = As<TE::AudioClip>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(native))));
        struct Case { float timeScale; float delay; };
        // The delay is the length times the scale, with the scale held at 0.01 or more: 0.5 x 0.01
        // = 0.005, 0.5 x 2 = 1, 0.5 x 1 = 0.5. The last row leaves the scale at 1 for the null
        // clip below.
        const Case cases[] = { { 0.0f, 0.005f }, { 2.0f, 1.0f }, { 1.0f, 0.5f } };
        for (const Case& c : cases)
        {
            Destroys().clear();
            TimeScale() = c.timeScale;
            TE::AudioSource::PlayClipAtPosition(clip, TE::Vector3(3, 4, 0));
            // An assertion that stops the test, since the lines below index the first record.
            ASSERT_EQ(1u, Destroys().size()) << c.timeScale;
            EXPECT_FLOAT_EQ(c.delay, Destroys()[0].delay) << c.timeScale;
            // The recorded argument is the test's way to the holder that was made inside the call.
            Ref<TE::GameObject> holder = As<TE::GameObject>(Ref<ScriptObject>::FromObject(Destroys()[0].object));
            ASSERT_FALSE(holder.IsNull());
            EXPECT_EQ(3.0f, holder->get_transform()->get_position().x);
            Ref<TE::AudioSource> source = holder->GetComponent<TE::AudioSource>();
            ASSERT_FALSE(source.IsNull());
            EXPECT_EQ(clip.GetObject(), source->get_clip().GetObject());
            const AudioSource* playing = static_cast<AudioSource*>(Scripting::GetWrapperNativePtr(ToScriptingObject(source.GetObject())));
            EXPECT_EQ(1.0f, playing->panLevelCustomCurve.GetKey(0).value) << "fully 3D";
            KeepAsRoot(holder.GetObject());
        }

        Destroys().clear();
        const std::string raised = RaisedBy([] { TE::AudioSource::PlayClipAtPosition(nullptr, TE::Vector3(0, 0, 0)); });
        // Position 0 means that the text begins with the exception's type name; finding it further
        // on would not pass.
        EXPECT_EQ(0u, raised.find("System.NullReferenceException")) << raised;
        // The exception must not skip the clean-up: the holder has already been made and still has
        // to be passed to Destroy.
        ASSERT_EQ(1u, Destroys().size());
        EXPECT_EQ(0.0f, Destroys()[0].delay) << "destroyed at once, not left for ever";
        KeepAsRoot(Destroys()[0].object);
        // The clip was produced by hand and is not among the fixture's roots, so the test destroys
        // it itself, after its last use.
        DestroySingleObject(native);
    }
}
