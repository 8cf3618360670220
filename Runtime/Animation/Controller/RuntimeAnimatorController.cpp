/*
 * Keeps the two link lists of a controller in step with its life: clips are linked as
 * dependencies, users are told before the links go.
 */
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"

#include "Runtime/Animation/Clips/Motion.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Users(this)
    , m_Dependencies(this)
{
}

const TypeRecord* RuntimeAnimatorController::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* RuntimeAnimatorController::GetStaticTypeRecord()
{
    return &TypeRecords::RuntimeAnimatorController;
}

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    // Sent while the user list is still filled; after Clear nobody would hear it. The base cleanup
    // runs last, when both lists are empty.
    m_Users.SendMessage(EngineMessages::OnDidModifyAnimatorController);
    m_Dependencies.Clear();
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

void RuntimeAnimatorController::RegisterAnimationClips()
{
    const dynamic_array<int32_t> clips = GetAnimationClipsToRegister();
    // Old links are dropped first, so registering again replaces them instead of adding to them.
    m_Dependencies.Clear();
    for (int32_t instanceID : clips)
    {
        Object* object = InstanceIDToObject(instanceID);
        // The type check is what makes the static_cast valid, since an id may resolve to an object
        // of another class.
        if (object != nullptr && object->IsDerivedFrom(&TypeRecords::Motion))
            static_cast<Motion*>(object)->AddObjectUser(m_Dependencies);
    }
}

void RegisterRuntimeAnimatorControllerClass()
{
    SetClassFactory(TypeRecords::RuntimeAnimatorController, &AbstractObjectFactory, sizeof(RuntimeAnimatorController));
}
