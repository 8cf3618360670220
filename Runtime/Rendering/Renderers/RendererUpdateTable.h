#pragma once
// The renderer update table keeps each renderer's cached world matrix and
// bounds in step with moving transforms without touching renderers that did
// not move. Each renderer type registers one entry: a transform-change system
// plus the functions that recompute the cached data of the renderers whose
// transforms changed. The batch update runs every type's jobs over the
// changed transforms; a single renderer can be brought up to date on demand.
// It also drives the motion-vector bookkeeping that copies a renderer's
// matrix to its previous-frame matrix once it stops moving.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Objects/Transform/TransformAccess.h"

class BaseRenderer;
class Renderer;
class RendererScene;
class Transform;
struct TypeRecord;
namespace Tarvo { class Component; }

// What the registered functions of a type share; types may derive from it.
struct RendererUpdateJobData
{
    // The scene's per-node world bounds; the scratch when the renderer is
    // outside the scene.
    AABB* sceneBounds;
    // The motion-vector frame the jobs run in (-1 when created).
    int32_t frame;
    AABB scratch;

    // Where the job writes the world bounds of the renderer of handle: its
    // scene node, or the scratch for a renderer outside the scene.
    AABB& BoundsSlot(int32_t handle) { return sceneBounds == &scratch || handle < 0 ? scratch : sceneBounds[handle]; }
};

// The component of the given type on the GameObject of an update job's
// transform; null when the transform, its GameObject or the component is
// gone.
Tarvo::Component* FindUpdatedComponent(const TransformAccess& access, const TypeRecord* type);

typedef RendererUpdateJobData* (*RendererCreateBatchJobData)(RendererScene& scene, MemoryLabel label);
typedef RendererUpdateJobData* (*RendererCreateSingleJobData)(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label);
typedef void (*RendererFinishJobData)(RendererUpdateJobData* data, MemoryLabel label);
typedef void (*RendererUpdateJobFunction)(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);
typedef void (*RendererPerFrameCallback)(RendererScene& scene, int32_t frame);

struct RendererTypeUpdateEntry
{
    RendererPerFrameCallback perFrameCallback;
    // -1: none.
    int32_t system;
    RendererCreateBatchJobData createBatch;
    RendererCreateSingleJobData createSingle;
    RendererFinishJobData finish;
    RendererUpdateJobFunction job;
    // 1 when this entry registered the system, 0 when it shares another's.
    uint8_t ownsSystem;
};

class RendererUpdateTable
{
public:
    enum { kEntryCount = 10 };

    RendererUpdateTable();

    // One entry per renderer type, at class initialisation. A type with the
    // same job, batch creator and finisher as an earlier one shares its
    // transform-change system.
    void RegisterRendererType(uint32_t type, RendererUpdateJobFunction job, RendererCreateBatchJobData createBatch,
        RendererCreateSingleJobData createSingle, RendererFinishJobData finish);
    void SetPerFrameCallback(uint32_t type, RendererPerFrameCallback callback);
    void RunPerFrameCallbacks(RendererScene& scene);
    // Every owned system's jobs over its changed transforms, then the
    // previous-frame step of renderers that stopped moving.
    void UpdateAll(RendererScene& scene);
    // Brings one renderer's cached data up to date.
    void UpdateRendererNow(BaseRenderer& renderer, Transform& transform, int32_t sceneHandle, RendererScene& scene);
    // The renderer's transform marked changed for every system it is
    // interested in.
    void MarkRendererMoved(Transform& transform);
    void EnableRendererInterest(uint32_t type, Transform& transform);
    void DisableRendererInterest(uint32_t type, Transform& transform);

    const RendererTypeUpdateEntry& GetEntry(uint32_t type) const { return m_Entries[type]; }
    uint32_t GetRendererInterestMask() const { return m_RendererInterestMask; }
    int32_t GetMotionVectorFrame() const { return m_MotionVectorFrame; }
    // The frame-start step, when an enabled camera wants motion vectors.
    void IncrementMotionVectorFrame() { ++m_MotionVectorFrame; }

private:
    RendererTypeUpdateEntry m_Entries[kEntryCount];
    uint32_t m_RendererInterestMask;
    int32_t m_LastProcessedMotionVectorFrame;
    int32_t m_MotionVectorFrame;
};

// Made and freed by the renderer class's start-up and shut-down callbacks;
// null outside them.
RendererUpdateTable* GetRendererUpdateTable();
void CreateRendererUpdateTable();
void DestroyRendererUpdateTable();

// The per-frame renderer update: every type's per-frame callback, then the
// batch update with its previous-frame step over the renderer scene.
void UpdateAllRenderers();
