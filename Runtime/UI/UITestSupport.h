#pragma once
// Test support of the UI canvas: a fixed screen and the camera module for a
// case's scope, GameObjects (destroyed after the case) made inactive so that
// a canvas can be set up before it registers, and a mesh of given submeshes.
#include <cstdint>
#include <initializer_list>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

class UITest : public testing::Test
{
protected:
    UITest()
    {
        m_Screen.width = 1024;
        m_Screen.height = 768;
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }

    ~UITest() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        CameraModuleCleanup();
        SetScreenManager(nullptr);
    }

    // Inactive until Activate, under the parent when given.
    GameObject& Add(const char* name, std::initializer_list<const char*> classNames, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObjectWithHideFlags(name, false, 0, classNames);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->FindTransform()->SetParent(parent->FindTransform(), kWorldPositionStays);
        return *gameObject;
    }

    // An active GameObject whose canvas has the stored render mode, the
    // sorting order (when not 0) and the camera, set before it registers.
    UI::Canvas& AddCanvas(const char* name, int32_t mode, GameObject* parent = nullptr, int16_t order = 0, Camera* camera = nullptr)
    {
        GameObject& gameObject = Add(name, { "RectTransform", "Canvas" }, parent);
        UI::Canvas& canvas = Get<UI::Canvas>(gameObject);
        canvas.SetStoredRenderMode(mode);
        if (order != 0)
            canvas.SetSortingOrder(order);
        canvas.SetWorldCamera(camera);
        gameObject.SetActive(true);
        return canvas;
    }

    template<class T>
    static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.FindComponentOfType(T::GetStaticTypeRecord()));
    }

    template<class T>
    static T& Get(const Tarvo::Component& component)
    {
        return Get<T>(*component.GetGameObject());
    }

    static RectTransform& RectOf(const Tarvo::Component& component) { return Get<RectTransform>(component); }

    // A mesh of subMeshCount submeshes, each a quad of 4 vertices and 6 indices
    // over the same vertices.
    Mesh& AddQuadMesh(uint32_t subMeshCount)
    {
        Mesh* mesh = ProduceForTest<Mesh>();
        m_Objects.push_back(mesh->GetInstanceID());
        mesh->SetName("Quads");
        const Vector3f positions[4] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(subMeshCount);
        const uint16_t indices[6] = { 0, 1, 2, 2, 3, 0 };
        for (uint32_t k = 0; k < subMeshCount; ++k)
            mesh->SetIndices(indices, 6, k, kPrimitiveTriangles);
        return *mesh;
    }

    // Keeps an object made elsewhere for destruction after the case.
    template<class T>
    T& Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return *object;
    }

    static UI::CanvasManager& Manager() { return *UI::GetCanvasManager(); }

    TarvoFixedScreen m_Screen;

private:
    std::vector<int32_t> m_Objects;
};
