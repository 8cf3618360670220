#include "Runtime/Physics2D/WorldContactFilter2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
const int32_t kHighestLayer2D = 31;

// A kinematic body whose rigid body asks for contacts with every body, or
// a trigger, lets a pair without a dynamic body go on.
bool KeepsNonDynamicPair(b2Fixture& fixture)
{
    if (fixture.IsSensor())
        return true;
    b2Body* body = fixture.GetBody();
    const Rigidbody2D* rigidbody = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
    return body->GetType() == b2_kinematicBody && rigidbody != nullptr && rigidbody->m_UseFullKinematicContacts;
}

int32_t LayerOfCollider(const Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObject();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}
}

bool GetIgnoreLayerCollision(const Physics2DSettings& settings, int32_t layer1, int32_t layer2)
{
    if (layer1 < 0 || layer1 > kHighestLayer2D || layer2 < 0 || layer2 > kHighestLayer2D)
    {
        ErrorString(Format("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kHighestLayer2D).c_str());
        return false;
    }
    // A matrix shorter than the layers collides (the settings keep 32 rows).
    if (static_cast<size_t>(layer1) >= settings.m_LayerCollisionMatrix.size())
        return false;
    return (settings.m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

bool WorldContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const Collider2D* colliderA = reinterpret_cast<const Collider2D*>(fixtureA->GetUserData().pointer);
    const Collider2D* colliderB = reinterpret_cast<const Collider2D*>(fixtureB->GetUserData().pointer);
    // Fixtures that no collider made keep the library's default answer.
    if (colliderA == nullptr || colliderB == nullptr)
        return true;
    if (!Collider2D::PairCanCollide(*colliderA, *colliderB))
        return false;
    const bool anyDynamic = fixtureA->GetBody()->GetType() == b2_dynamicBody || fixtureB->GetBody()->GetType() == b2_dynamicBody;
    if (!anyDynamic && !KeepsNonDynamicPair(*fixtureA) && !KeepsNonDynamicPair(*fixtureB))
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings == nullptr)
        return true;
    // Either direction of the matrix clear keeps the pair apart, so the
    // answer does not depend on which fixture the library passes first.
    const int32_t layerA = LayerOfCollider(*colliderA);
    const int32_t layerB = LayerOfCollider(*colliderB);
    return !GetIgnoreLayerCollision(*settings, layerA, layerB) && !GetIgnoreLayerCollision(*settings, layerB, layerA);
}
