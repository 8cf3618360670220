#pragma once
// Test support for renderers: test renderers on active game objects,
// destroyed with the fixture, and the renderer scene's state checked between
// tests.
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"

class RendererTest : public testing::Test
{
protected:
    ~RendererTest() override
    {
        RendererScene& scene = GetRendererScene();
        while (scene.IsLocked())
            scene.Lock(false);
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        }
        scene.ApplyPendingChanges();
    }

    // An active game object with a test renderer (enabled, in the scene).
    TarvoTestRenderer& AddRenderer(const char* name = "Renderer")
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform", "TarvoTestRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *static_cast<TarvoTestRenderer*>(gameObject->FindComponentOfType(TarvoTestRenderer::GetStaticTypeRecord()));
    }

    static int32_t NodesOf(const Renderer& renderer)
    {
        const RendererScene& scene = GetRendererScene();
        int32_t count = 0;
        for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
            count += scene.GetNodes()[i].renderer == &renderer ? 1 : 0;
        return count;
    }

    // A camera's cull as the scene hears it: the visible static and dynamic
    // indices, sent through the culling pass.
    static void ReportCulled(std::vector<int32_t> staticVisible, std::vector<int32_t> dynamicVisible)
    {
        CullingOutput output;
        output.visible[kScenePartStatic] = CullingIndexList{ staticVisible.data(), static_cast<int32_t>(staticVisible.size()) };
        output.visible[kScenePartDynamic] = CullingIndexList{ dynamicVisible.data(), static_cast<int32_t>(dynamicVisible.size()) };
        GetGlobalCallbacks().cullingPass.Invoke(nullptr, &output);
    }

private:
    std::vector<int32_t> m_GameObjects;
};
