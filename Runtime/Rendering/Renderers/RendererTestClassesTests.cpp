/*
 * Supplies the test renderer's type record, message counters and update-table functions, and
 * registers the test classes of the executable. Registration hands over InitializeClass, which
 * connects the counters and the update functions. For an update, a create function makes the job
 * data, Job writes matrices and bounds through it, and Finish deletes it.
 */
#include "Runtime/Rendering/Renderers/RendererTestClasses.h"
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraRenderTestClasses.h"
#include "Runtime/Rendering/Culling/CullingTestClasses.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

TypeRecord TarvoTestRenderer::s_TypeRecord;

namespace
{
// The cast holds because the callback is registered for the test renderer's type record only.
void CountBecameVisible(Object* receiver, int32_t, const MessageData&) { ++static_cast<TarvoTestRenderer*>(receiver)->becameVisibleMessages; }
void CountBecameInvisible(Object* receiver, int32_t, const MessageData&) { ++static_cast<TarvoTestRenderer*>(receiver)->becameInvisibleMessages; }
}

RendererUpdateJobData* TarvoTestRenderer::CreateBatch(RendererScene& scene, MemoryLabel)
{
    // The job data borrows the scene's bounds array, so no node may be added before Finish: growth
    // could move the array.
    return new RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero };
}

RendererUpdateJobData* TarvoTestRenderer::CreateSingle(RendererScene& scene, BaseRenderer&, MemoryLabel label)
{
    // One renderer needs no data of its own, as Job finds the bounds slot by scene handle.
    return CreateBatch(scene, label);
}

void TarvoTestRenderer::Finish(RendererUpdateJobData* data, MemoryLabel)
{
    delete data;
}

void TarvoTestRenderer::Job(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Transform* transform = hierarchy.m_Transforms[transforms[i].index];
        Tarvo::Component* component = transform->GetGameObject()->FindComponentOfType(GetStaticTypeRecord());
        if (component == nullptr)
            continue;
        TarvoTestRenderer& renderer = *static_cast<TarvoTestRenderer*>(component);
        RendererTransformInfo& info = renderer.m_TransformInfo;
        // The matrix must come first, since the world bounds are the local bounds transformed by
        // it.
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, info.worldMatrix);
        info.transformType = static_cast<int32_t>(TransformHierarchy::ComputeGlobalTransformType(hierarchy, transforms[i].index));
        TransformAABB(info.localBounds, info.worldMatrix, info.worldBounds);
        // Needs a renderer that is in the scene, because its handle selects the slot.
        data->BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
        renderer.SetLastMovedFrame(data->frame);
        // The counter is atomic, so increments from jobs running side by side are not lost.
        ++renderer.recomputations;
    }
}

void TarvoTestRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnBecameVisible, &CountBecameVisible, nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnBecameInvisible, &CountBecameInvisible, nullptr);
    // Without an update table the type still gets its message callbacks.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kType, &Job, &CreateBatch, &CreateSingle, &Finish);
}

void RegisterRendererTestClasses()
{
    RegisterTestClass<TarvoTestRenderer>(TarvoTestRenderer::s_TypeRecord, TypeRecords::Renderer, "TarvoTestRenderer", 90400, &TarvoTestRenderer::InitializeClass);
}

void RegisterSkinnedMeshTestClasses();

void RegisterTestClasses()
{
    RegisterRendererTestClasses();
    RegisterSkinnedMeshTestClasses();
    RegisterCullingTestClasses();
    RegisterCameraRenderTestClasses();
}

