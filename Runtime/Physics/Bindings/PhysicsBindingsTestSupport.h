#pragma once
// Test support of the physics internal calls: a fixture with fresh time and
// physics managers whose GameObjects are destroyed and whose scene is
// renewed after every case, the script wrappers of engine objects and the
// script exception a call raises.
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

namespace PhysicsBindingTests
{
    // The script object of an engine object, as the given script class.
    template<class T>
    Ref<T> ScriptOf(Object* object)
    {
        return Ref<T>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
    }

    // The class and message of the script exception the body raises; class
    // null when it raises none.
    struct Raised
    {
        const ScriptClass* klass = nullptr;
        std::string message;
    };

    template<class Body>
    Raised RaisedBy(Body body)
    {
        Raised raised;
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            raised.klass = exception->GetClass();
            Ref<String> message = exception->GetMessage();
            raised.message = message.IsNull() ? "" : message->ToUTF8().c_str();
        }
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return raised;
    }

    class PhysicsBindingsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(IsPhysicsInitialized());
            StartClockAndFixedSteps(clock, *time);
        }

        void TearDown() override
        {
            // A case may have destroyed some already.
            for (auto id = gameObjects.rbegin(); id != gameObjects.rend(); ++id)
                if (GameObject* gameObject = PPtr<GameObject>(*id))
                    DestroyGameObject(*gameObject);
            manager->RecreateSceneIfEmpty();
        }

        // A GameObject with the classes' components at position; destroyed
        // after the case.
        GameObject& Add(const char* name, std::initializer_list<const char*> classNames, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
        {
            GameObject* gameObject = CreateGameObject(name, classNames);
            gameObjects.push_back(gameObject->GetInstanceID());
            gameObject->FindTransform()->SetPosition(position);
            return *gameObject;
        }

        template<class T>
        static T& ComponentOf(const GameObject& gameObject)
        {
            return *static_cast<T*>(gameObject.FindComponentOfType(T::GetStaticTypeRecord()));
        }

        ScriptFrameScope frame;
        ManualClock clock;
        ScopedTimeManager time;
        ScopedGlobalManager<PhysicsManager> manager{ kPhysicsManagerSlot, &TypeRecords::PhysicsManager };
        std::vector<int32_t> gameObjects;
    };
}
