#pragma once
// Test support: lights on game objects of their own, placed and aimed,
// destroyed with the scope (or by Clear).
#include <cmath>
#include <functional>
#include <vector>
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"

class TestLightObjects
{
public:
    TestLightObjects() = default;
    TestLightObjects(const TestLightObjects&) = delete;
    TestLightObjects& operator=(const TestLightObjects&) = delete;
    ~TestLightObjects() { Clear(); }

    // A light at position facing forward; adjust sets the rest of its
    // record before the record is refreshed.
    SharedLightData& Add(int32_t type, const Vector3f& position, const Vector3f& forward, const std::function<void(SharedLightData&)>& adjust)
    {
        GameObject* gameObject = CreateGameObject("tarvo_test_light", { "Transform", "Light" });
        m_Objects.push_back(gameObject->GetInstanceID());
        Light& light = *static_cast<Light*>(gameObject->FindComponentOfType(Light::GetStaticTypeRecord()));
        SharedLightData& data = light.GetWritableLightData();
        data.m_Type = type;
        adjust(data);
        const Vector3f up = std::fabs(forward.y) > 0.9f ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
        const Vector3f right = Normalize(Cross(up, forward));
        data.localToWorld.SetPositionAndOrthoNormalBasis(position, right, Cross(forward, right), forward);
        InvertMatrix4x4(data.localToWorld, data.worldToLocal);
        RefreshLightData(data);
        return data;
    }
    void Clear()
    {
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        m_Objects.clear();
    }

private:
    std::vector<int32_t> m_Objects;
};
