// The scene tests' classes. The file name ends in "Tests" so that it builds
// into the test executable only.
#include "Runtime/Player/Scenes/SceneTestClasses.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

// The record starts unregistered; RegisterSceneTestClasses has to run before the class can be used
// by type.
TypeRecord SceneLevelTestComponent::s_TypeRecord = MakeUnregisteredTypeRecord();
std::vector<std::pair<int32_t, int32_t> >* SceneLevelTestComponent::s_LevelLoads = nullptr;

SceneLevelTestComponent::SceneLevelTestComponent(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

void SceneLevelTestComponent::InitializeClass()
{
    // The callback is declared with an int parameter, which is why the body reads value.intValue
    // from the message data.
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnLevelWasLoaded,
        [](Object* receiver, int32_t, const MessageData& data) {
            // A test that wants the messages points s_LevelLoads at its own vector; while it is
            // null they are dropped.
            if (s_LevelLoads == nullptr)
                return;
            GameObject* gameObject = static_cast<SceneLevelTestComponent*>(receiver)->GetGameObject();
            // Each entry pairs the receiver's GameObject ID, or 0 without a GameObject, with the
            // int sent.
            s_LevelLoads->push_back({ gameObject != nullptr ? gameObject->GetInstanceID() : 0, data.value.intValue });
        },
        &TypeRecords::Int);
}

void RegisterSceneTestClasses()
{
    RegisterTestClass<SceneLevelTestComponent>(SceneLevelTestComponent::s_TypeRecord, TypeRecords::Component, "SceneLevelTestComponent", 90700,
        &SceneLevelTestComponent::InitializeClass);
}
