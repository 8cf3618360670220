#pragma once
// The raw floor scene rebuilt from GameObjects with real colliders, for the
// physics benchmarks whose engine side needs them: 3000 tiles with a box
// collider each, and optionally 500 bodies of the given classes (a
// Rigidbody and a BoxCollider among them; the box sized as the raw bodies).
#include <initializer_list>
#include <vector>
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "bench/Support/RawBulletFloorScene.h"

struct BenchmarkColliderFloor
{
    explicit BenchmarkColliderFloor(std::initializer_list<const char*> bodyClasses = {})
    {
        for (int i = 0; i < RawBulletFloor::kTilesX * RawBulletFloor::kTilesZ; ++i)
        {
            GameObject* tile = CreateGameObject("tile", { "Transform", "BoxCollider" });
            tile->FindTransform()->SetPosition(RawBulletFloor::TilePosition(i));
            gameObjects.push_back(tile);
        }
        if (bodyClasses.size() == 0)
            return;
        for (int i = 0; i < RawBulletFloor::kBodies; ++i)
        {
            GameObject* gameObject = CreateGameObject("body", bodyClasses);
            gameObject->FindTransform()->SetPosition(RawBulletFloor::BodyPosition(i));
            static_cast<BoxCollider*>(gameObject->FindComponentOfType(BoxCollider::GetStaticTypeRecord()))->SetSize(Vector3f(0.5f, 0.5f, 0.5f));
            gameObjects.push_back(gameObject);
            bodies.push_back(static_cast<Rigidbody*>(gameObject->FindComponentOfType(Rigidbody::GetStaticTypeRecord())));
        }
    }
    ~BenchmarkColliderFloor()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyGameObject(*gameObject);
    }
    BenchmarkColliderFloor(const BenchmarkColliderFloor&) = delete;
    BenchmarkColliderFloor& operator=(const BenchmarkColliderFloor&) = delete;

    std::vector<GameObject*> gameObjects;
    std::vector<Rigidbody*> bodies;
};
