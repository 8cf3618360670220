#pragma once
// Test support for the 2D physics: the module installed for a test's scope
// and game objects with a rigid body, destroyed with the fixture.
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <box2d/b2_body.h>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

class Physics2DBodyTest : public testing::Test
{
protected:
    void SetUp() override { Physics2DModuleInitialize(); }
    void TearDown() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        Physics2DModuleCleanup();
    }

    // An active game object at the world pose, under the parent when given,
    // whose rigid body (reset, then configured) is added last.
    Rigidbody2D& AddBody(const std::function<void(Rigidbody2D&)>& configure = nullptr, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
        const Quaternionf& rotation = Quaternionf(), GameObject* parent = nullptr)
    {
        GameObject& gameObject = AddGameObject(position, rotation, parent);
        Rigidbody2D* body = ProduceForTest<Rigidbody2D>();
        body->Reset();
        if (configure)
            configure(*body);
        gameObject.AddComponentInternal(body);
        return *body;
    }

    GameObject& AddGameObject(const Vector3f& position, const Quaternionf& rotation = Quaternionf(), GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject("Body", { "Transform" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->FindTransform()->SetParent(parent->FindTransform(), kWorldPositionStays);
        gameObject->FindTransform()->SetPositionAndRotation(position, rotation);
        return *gameObject;
    }

    static Transform& TransformOf(const Rigidbody2D& body) { return *body.GetGameObject()->FindTransform(); }
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }

private:
    std::vector<int32_t> m_GameObjects;
};

// The rotation by the angle (radians) about Z.
inline Quaternionf RotationAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle));
}
