/*
 * Remembers what it creates by instance ID and not by pointer, so that cleanup can look each
 * object up again and pass over those a test has already destroyed.
 */
#pragma once
// Test helper: game objects made for one test, each with a Transform and,
// when asked, a particle system; all destroyed with the helper.
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

class ParticleTestObjects
{
public:
    ParticleTestObjects() = default;
    ~ParticleTestObjects() { DestroyAll(); }
    // A copy would hold the same IDs, and the first helper to go would destroy objects the other
    // still uses.
    ParticleTestObjects(const ParticleTestObjects&) = delete;
    ParticleTestObjects& operator=(const ParticleTestObjects&) = delete;

    GameObject& AddGameObject(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    ParticleSystem& AddSystem(const char* name)
    {
        // Only the game object is recorded; the particle system is destroyed along with it.
        return *static_cast<ParticleSystem*>(AddComponent(AddGameObject(name), &TypeRecords::ParticleSystem, nullptr, nullptr));
    }

    void DestroyAll()
    {
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        // With the list empty, the destructor's own call finds nothing left to do.
        m_GameObjects.clear();
    }

private:
    std::vector<int32_t> m_GameObjects;
};
