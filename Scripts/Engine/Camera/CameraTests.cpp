// The script Camera's static render hooks: each Fire call runs the
// delegates combined into its field, in combination order, and does
// nothing while the field is null.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Camera/Camera.h"

namespace
{
    using TarvoEngine::Camera;
    using TarvoEngine::CameraCallback;

    // Runs the same check for the three hooks in turn: firing with a null field records nothing,
    // then firing with two combined delegates records both in order. The fields must be null when
    // the test starts.
    TEST(CameraScript, FireHooksRunTheirCombinedDelegatesInOrder)
    {
        ScriptFrameScope frame;
        struct Hook
        {
            // A reference, so the assignments in the loop write Camera's own static field and not
            // a copy.
            StaticRef<CameraCallback>& field;
            void (*fire)(const Ref<Camera>&);
        };
        const Hook hooks[] = { { Camera::onPreCull, &Camera::FireOnPreCull }, { Camera::onPreRender, &Camera::FireOnPreRender },
            { Camera::onPostRender, &Camera::FireOnPostRender } };
        Ref<Camera> camera = New<Camera>();
        for (const Hook& hook : hooks)
        {
            std::vector<std::string> calls;
            std::vector<std::string>* log = &calls;
            hook.fire(camera);
            EXPECT_TRUE(calls.empty());

            // The delegates compare object identity; a different camera would log "?" and fail the
            // final comparison.
            ScriptObject* expected = camera.GetObject();
            Ref<CameraCallback> first = CameraCallback::FromLambda([log, expected](Ref<Camera> c) { log->push_back(c.GetObject() == expected ? "first" : "?"); });
            Ref<CameraCallback> second = CameraCallback::FromLambda([log, expected](Ref<Camera> c) { log->push_back(c.GetObject() == expected ? "second" : "?"); });
            hook.field = Cast<CameraCallback>(Delegate::Combine(first, second));
            hook.fire(camera);
            // Cleared before the check because the field is static, while the delegates point at
            // this iteration's local calls vector.
            hook.field = nullptr;
            EXPECT_EQ(calls, (std::vector<std::string>{ "first", "second" }));
        }
    }
}
