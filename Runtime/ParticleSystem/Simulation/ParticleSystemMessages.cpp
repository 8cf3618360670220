/*
 * Delivers the collision and trigger callbacks that the last update left pending. UpdateSystem
 * sets the pending flag and fills the collision events, and the call here consumes the flag.
 * Collisions are reported first; the trigger callback follows, and then the ages and trigger lists
 * are tidied, since the scripts may use them during the callback.
 */
#include "Runtime/ParticleSystem/Simulation/ParticleSystemMessages.h"

#include <algorithm>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    void SendWithGameObject(GameObject& receiver, const MessageIdentifier& message, GameObject* argument)
    {
        MessageData data = {};
        data.type = message.parameterType;
        data.value.pointerValue = argument;
        receiver.SendComponentMessage(message, data);
    }

    // Null when the ID finds no object or the object is not a component, as after a receiver
    // destroyed the collider.
    GameObject* GameObjectOfComponent(int32_t instanceID)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Component))
            return nullptr;
        return static_cast<Tarvo::Component*>(object)->GetGameObject();
    }

    void SendCollisionMessages(ParticleSystem& system, GameObject& own)
    {
        // The events are sorted by collider: one message pair a run. A
        // receiver may destroy objects, so each run's collider is looked up
        // again.
        const dynamic_array<ParticleCollisionEvent>& events = system.GetParticles().collisionEvents;
        size_t i = 0;
        while (i < events.size())
        {
            // The ID is copied and i moves past the run before a message goes out, so nothing is
            // read from these events afterwards. Colliders 7, 7, 9 make two runs.
            const int32_t collider = events[i].colliderInstanceID;
            while (i < events.size() && events[i].colliderInstanceID == collider)
                ++i;
            GameObject* other = GameObjectOfComponent(collider);
            if (other == nullptr)
                continue;
            SendWithGameObject(own, EngineMessages::OnParticleCollision, other);
            if (GameObject* again = GameObjectOfComponent(collider))
                SendWithGameObject(*again, EngineMessages::OnParticleCollision, &own);
        }
    }
}

void SendParticleSystemMessages(ParticleSystem& system)
{
    // The post-update step may run more than once after one update.
    bool& pending = system.GetState().messagesPending;
    if (!pending)
        return;
    // Cleared before the sends, so a receiver that leads back here finds nothing pending.
    pending = false;
    GameObject* own = system.GetGameObject();
    ParticleSystemModules& modules = system.GetModules();
    const CollisionModule& collision = modules.collision;
    if (own != nullptr && collision.GetEnabled() && collision.collisionMessages)
        SendCollisionMessages(system, *own);
    // Without the trigger module the ages and lists below are left alone.
    if (!modules.trigger.GetEnabled())
        return;
    if (own != nullptr)
    {
        MessageData data = {};
        data.type = EngineMessages::OnParticleTrigger.parameterType;
        own->SendComponentMessage(EngineMessages::OnParticleTrigger, data);
    }
    // A script may have set an age past the end of life.
    ParticleStorage& p = system.GetParticles();
    // The cap lies just above 100, so a particle a script has aged to 500 still passes KillDead's
    // test for death.
    for (size_t i = 0; i < p.Count(); ++i)
        p.agePercent[i] = std::min(p.agePercent[i], 100.00001f);
    for (ParticleWordStream& list : p.triggerLists)
        list.clear();
}
