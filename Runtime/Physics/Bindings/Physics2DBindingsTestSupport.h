/*
 * Brings the 2D module up and resets its settings before each case, then destroys the case's
 * objects and shuts the module down. Tests build objects through Add, which records their instance
 * IDs for the teardown, and reach the native components with ComponentOf.
 */
#pragma once
// Test support of the 2D internal calls: a fixture with the 2D module and
// fresh 2D settings whose game objects are destroyed after every case.
#include "Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"

namespace PhysicsBindingTests
{
    class Physics2DBindingsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            Physics2DModuleInitialize();
            settings->Reset();
        }

        void TearDown() override
        {
            // Newest first. Looking the object up by ID skips those a test has already destroyed,
            // where a stored pointer would dangle.
            for (auto id = gameObjects.rbegin(); id != gameObjects.rend(); ++id)
                if (GameObject* gameObject = PPtr<GameObject>(*id))
                    DestroyGameObject(*gameObject);
            // The module goes last, after the bodies and colliders that live in it.
            Physics2DModuleCleanup();
        }

        GameObject& Add(std::initializer_list<const char*> classNames)
        {
            GameObject* gameObject = CreateGameObject("Body", classNames);
            gameObjects.push_back(gameObject->GetInstanceID());
            return *gameObject;
        }

        template<class T>
        static T& ComponentOf(const GameObject& gameObject)
        {
            // There is no null check: the game object must have been made with a component of this
            // class.
            return *static_cast<T*>(gameObject.FindComponentOfType(T::GetStaticTypeRecord()));
        }

        ScriptFrameScope frame;
        ScopedGlobalManager<Physics2DSettings> settings{ kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings };
        std::vector<int32_t> gameObjects;
    };
}
