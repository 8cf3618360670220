#pragma once
// The test build's network-instantiated prefab: a plain object both
// players know under one asset GUID. A peer's buffered instantiation of it
// reaches a client that joins later from the server's buffer; each player
// logs its clone once it exists.
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"

class NetworkTestPrefab
{
public:
    static constexpr GUID kAsset{ { 0x7E57u, 0xAB1Eu, 1u, 2u } };
    static constexpr const char* kCloneName = "Network Test Prefab(Clone)";

    void Create(NetworkManager& manager)
    {
        GameObject* prefab = CreateGameObject("Network Test Prefab", { "Transform" });
        manager.AddPrefab(kAsset, *prefab);
    }

    // True once the clone exists, logged with its position the first time.
    bool Report()
    {
        if (m_Reported)
            return true;
        dynamic_array<GameObject*> active(kMemTempAlloc);
        GameObject::FindAllActive(active);
        const GameObject* clone = nullptr;
        for (const GameObject* object : active)
            if (strcmp(object->GetName(), kCloneName) == 0)
                clone = object;
        if (clone == nullptr)
            return false;
        m_Reported = true;
        const Vector3f position = clone->FindTransform()->GetPosition();
        printf("network instantiated %s at %g %g %g\n", clone->GetName(), position.x, position.y, position.z);
        return true;
    }

private:
    bool m_Reported = false;
};
