/*
 * Moves props along sine and cosine paths and pulls a strayed sidekick back towards the player.
 * Start has to run before the first Update, since it stores the origin and drawn values the paths
 * are built on; the subclasses inherit it and supply only Update. The angle carries the motion
 * from frame to frame.
 */
#include "Scripts/Game/Actors/Props/Movers.h"

#include <cmath>
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void CircleMover::Start() { origin = get_transform()->get_position(); }

    void CircleMover::Update()
    {
        // At angle 0 the offset is (0, 0, radius), so with radius 2 the first update puts the
        // object 2 units along z from its origin.
        get_transform()->set_position(origin + Vector3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius));
        angle += speed * Time::get_deltaTime();
    }

    void SwayMover::Start()
    {
        origin = get_transform()->get_position();
        speed = Random::Range(minSpeed, maxSpeed);
        amplitude = Random::Range(minAmplitude, maxAmplitude);
    }

    void SwayMover::Sway(Vector3 axis)
    {
        // The position is rebuilt from origin each frame, so movement made by other code is
        // overwritten.
        get_transform()->set_position(origin + axis * (std::sin(angle) * amplitude));
        angle += speed * Time::get_deltaTime();
    }

    void SwayX::Update() { Sway(Vector3(1.0f, 0.0f, 0.0f)); }

    void SwayZ::Update() { Sway(Vector3(0.0f, 0.0f, 1.0f)); }

    void BobY::Update()
    {
        const Vector3 next(0.0f, std::sin(angle) * amplitude, 0.0f);
        Ref<Transform> own = get_transform();
        // If last frame's offset was 1 and this frame's is 1.5, y rises by 0.5 from wherever the
        // object is now.
        own->set_position(own->get_position() - offset + next);
        offset = next;
        angle += speed * Time::get_deltaTime();
    }

    void FigureMoverBase::Start()
    {
        origin = get_transform()->get_position();
        speed = Random::Range(minSpeed, maxSpeed);
        amplitude = Random::Range(minAmplitude, maxAmplitude);
        verticalSpeed = Random::Range(minVerticalSpeed, maxVerticalSpeed);
        verticalAmplitude = Random::Range(minVerticalAmplitude, maxVerticalAmplitude);
    }

    void FigureMoverBase::Trace(float depth)
    {
        // The default verticalFrequency of 10 gives ten vertical swings per horizontal one.
        const Vector3 offset(std::sin(angle) * amplitude * xScale, std::sin(angle * verticalFrequency) * verticalAmplitude, depth);
        get_transform()->set_position(origin + offset);
        angle += speed * Time::get_deltaTime();
    }

    void FigureMover::Update() { Trace(depthOffset); }

    // Cosine depth against the sine in x makes a circle seen from above while xScale is 1.
    void OrbitFigureMover::Update() { Trace(std::cos(angle) * amplitude); }

    void SidekickLeash::Update()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return;
        Ref<Transform> own = get_transform();
        const Vector3 playerPosition = player->get_transform()->get_position();
        if (Vector3::Distance(playerPosition, own->get_position()) > maxDistance && GetComponent<Sidekick>()->active)
            own->set_position((playerPosition + own->get_position()) / divisor);
    }
}
