#pragma once
// The motion pipeline's tests: a motion component whose proposal the test
// sets (a delta, its flags, a raise), a constraint of both kinds and a
// boundary of given bounds, registered in "Camera2DTests.dll", and a fixture
// that puts modules on a pixel camera.
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Scripts/Kits/Camera2D/Boundaries.h"
#include "Scripts/Kits/Camera2D/MotionComponent.h"
#include "Scripts/Kits/Camera2D/PixelCameraTestSupport.h"

namespace Camera2DTests
{
    // Proposes its delta with its flags at every UpdateMotion, and its
    // offset at the first one; counts the calls; optionally raises there or
    // tries to change Additive.
    class TarvoTestMover : public MotionComponent, public IMotionComponent
    {
        TARVO_CLASS_NAMED(TarvoTestMover, MotionComponent, "TarvoTestMover", "Camera2DTests", "Camera2DTests.dll", IMotionComponent)
    public:
        Ref<MotionState> CreateState(const Ref<PixelCamera>& owner) override
        {
            Ref<MotionState> state = New<MotionState>(owner, Ref<IMotionComponent>(RefTo(this)));
            state->set_Additive(additive);
            return state;
        }
        void BeginFrame(const Ref<MotionState>&) override { ++beginFrames; }
        void UpdateMotion(const Ref<MotionState>& state) override
        {
            ++updates;
            if (raiseInUpdate)
                Raise(New<InvalidOperationException>(GameTests::Text("mover refused")));
            if (changeAdditiveInUpdate)
                state->set_Additive(true);
            state->set_Delta(delta);
            if (updates == 1)
                state->set_Offset(offset);
            state->set_AllowOthers(allowOthers);
            state->set_Overrides(overrides);
        }

        MotionValue delta;
        MotionValue offset;
        bool allowOthers = false;
        bool overrides = false;
        bool additive = false;
        bool raiseInUpdate = false;
        bool changeAdditiveInUpdate = false;
        int32_t beginFrames = 0;
        int32_t updates = 0;
    };

    // A zoom and position constraint that scales the zoom and shifts x.
    class TarvoTestConstraint : public MotionComponent, public IZoomConstraint, public IPositionConstraint
    {
        TARVO_CLASS_NAMED(TarvoTestConstraint, MotionComponent, "TarvoTestConstraint", "Camera2DTests", "Camera2DTests.dll", IZoomConstraint, IPositionConstraint)
    public:
        float ConstrainZoom(float zoom) override { return zoom * 2.0f; }
        TE::Vector3 ConstrainPosition(TE::Vector3 position) override { return TE::Vector3(position.x + 10.0f, position.y, position.z); }
    };

    // A boundary component whose world bounds the test sets.
    class TarvoTestBoundary : public BoundaryComponent
    {
        TARVO_CLASS_NAMED(TarvoTestBoundary, BoundaryComponent, "TarvoTestBoundary", "Camera2DTests", "Camera2DTests.dll")
    public:
        TE::Rect GetWorldBounds() override { return bounds; }

        TE::Rect bounds;
    };

    inline void EnsureMotionTestClassesRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r("Camera2DTests.dll");
            r.Class<TarvoTestMover>("Camera2DTests", "TarvoTestMover").Implements<IMotionComponent>();
            r.Class<TarvoTestConstraint>("Camera2DTests", "TarvoTestConstraint").Implements<IZoomConstraint>().Implements<IPositionConstraint>();
            r.Class<TarvoTestBoundary>("Camera2DTests", "TarvoTestBoundary");
            MonoScript::CreateForClass(TarvoTestMover::StaticClass());
            MonoScript::CreateForClass(TarvoTestBoundary::StaticClass());
            MonoScript::CreateForClass(TarvoTestConstraint::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class MotionTest : public PixelCameraTest
    {
    protected:
        void SetUp() override
        {
            PixelCameraTest::SetUp();
            EnsureMotionTestClassesRegistered();
        }

        template<class T>
        Ref<T> AddModule(const Ref<PixelCamera>& camera)
        {
            Ref<T> module = camera->get_gameObject()->AddComponent<T>();
            camera->RefreshComponents();
            return module;
        }

        static TE::Vector2 PositionOf(const Ref<PixelCamera>& camera)
        {
            const TE::Vector3 p = camera->get_Position();
            return TE::Vector2(p.x, p.y);
        }
    };
}
