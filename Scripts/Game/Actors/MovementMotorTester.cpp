#include "Scripts/Game/Actors/MovementMotorTester.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/MovementMotor.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void MovementMotorTester::Start()
    {
        motor = GetComponent<MovementMotor>();
        maxSpeed = motor->maxSpeed;
        useAcceleration = motor->useAcceleration;
        acceleration = motor->acceleration;
        useDeceleration = motor->useDeceleration;
        deceleration = motor->deceleration;
    }

    void MovementMotorTester::Update()
    {
        Ref<Transform> transform = get_transform();
        if (transform->get_position().z > kFarthestZ)
            transform->set_position(Vector3::get_zero());
    }
}
