#pragma once
// The script Transform's tests: engine transforms made for the test and
// reached through their script wrappers, under a parent turned 90 degrees
// about y and scaled by 2.
#include <gtest/gtest.h>
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Scripts/Engine/Transform.h"

class ScriptTransformTest : public ::testing::Test
{
protected:
    static constexpr float kTolerance = 1e-4f;

    void SetUp() override
    {
        parent = &Make("Parent");
        parent->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        parent->SetRotation(EulerToQuaternion(Vector3f(0.0f, 90.0f * kDegreesToRadians, 0.0f), kRotationOrderZXY));
        parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        child = &Make("Child", parent);
    }

    // A root is built at once; a child joins its parent's tree. The test's
    // game objects are inactive.
    ::Transform& Make(const char* name, ::Transform* below = nullptr)
    {
        GameObject* gameObject = objects.MakeGameObject(name);
        ::Transform& transform = *gameObject->FindTransform();
        if (below == nullptr)
            TestGameObjects::BuildHierarchy(*gameObject);
        else
            EXPECT_TRUE(transform.SetParent(below, kLocalValuesStay));
        return transform;
    }

    static Ref<TarvoEngine::Transform> Script(::Transform* transform)
    {
        return Ref<TarvoEngine::Transform>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(transform)));
    }

    // The wrapper of a transform destroyed since.
    Ref<TarvoEngine::Transform> Destroyed()
    {
        GameObject* gameObject = objects.MakeGameObject("Gone");
        TestGameObjects::BuildHierarchy(*gameObject);
        Ref<TarvoEngine::Transform> wrapper = Script(gameObject->FindTransform());
        DestroyObjectImmediate(gameObject);
        return wrapper;
    }

    static Vector3f Native(TarvoEngine::Vector3 v) { return TarvoEngine::ToNative(v); }
    static Quaternionf Native(TarvoEngine::Quaternion q) { return TarvoEngine::ToNative(q); }

    TestGameObjects objects;
    ::Transform* parent = nullptr;
    ::Transform* child = nullptr;
};
