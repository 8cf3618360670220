#pragma once
// The test build's network-instantiated prefab, which the fixture data's
// network manager lists under one asset GUID: a root and a child, each with
// a NetworkTestView. A peer's buffered instantiation of it reaches a client
// that joins later from the server's buffer; each player logs its clone
// with its views' IDs once it exists, and logs when it is gone again.
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Network/Views/NetworkViewComponents.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

class NetworkTestPrefab
{
public:
    static constexpr GUID kAsset{ { 0x7E57u, 0xAB1Eu, 1u, 2u } };
    static constexpr const char* kName = "Network Test Prefab";
    static constexpr const char* kPartName = "Network Test Prefab Part";
    static constexpr const char* kCloneName = "Network Test Prefab(Clone)";

    // True once the clone has existed, logged with its position and its
    // views the first time and when it has gone.
    bool Report()
    {
        const GameObject* clone = FindClone();
        if (m_Reported)
        {
            if (clone == nullptr && !m_ReportedGone)
                printf("network destroyed %s\n", kCloneName);
            m_ReportedGone = m_ReportedGone || clone == nullptr;
            return true;
        }
        if (clone == nullptr)
            return false;
        m_Reported = true;
        const Vector3f position = clone->FindTransform()->GetPosition();
        std::string views;
        ListViews(*clone->FindTransform(), views);
        printf("network instantiated %s at %g %g %g, views%s\n", clone->GetName(), position.x, position.y, position.z, views.c_str());
        return true;
    }

private:
    static const GameObject* FindClone()
    {
        dynamic_array<GameObject*> active(kMemTempAlloc);
        GameObject::FindAllActive(active);
        for (const GameObject* object : active)
            if (strcmp(object->GetName(), kCloneName) == 0)
                return object;
        return nullptr;
    }

    // In hierarchy order, as the instantiation gave them.
    static void ListViews(const Transform& transform, std::string& views)
    {
        INetworkViewComponents* components = GetINetworkViewComponents();
        GameObject* gameObject = transform.GetGameObject();
        for (int32_t i = 0; components != nullptr && i < gameObject->GetComponentCount(); ++i)
            if (const NetworkView* view = components->GetView(*gameObject->GetComponentAt(i)))
                views += std::string(" '") + view->viewID.ToString().c_str() + "'";
        for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
            ListViews(*transform.GetChild(i), views);
    }

    bool m_Reported = false;
    bool m_ReportedGone = false;
};
