#pragma once
// Motion vectors: for a camera that asks for them, a screen-sized texture of
// per-pixel screen-space motion. A full-screen pass writes the motion the
// camera's own movement gives everything; then every opaque object that
// moved (or needs its own motion pass) draws its motion on top. The texture
// becomes the global _CameraMotionVectorsTexture.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class Camera;
class RenderLoopContext;
class Shader;
class SharedMaterialData;
struct RenderNode;
namespace Varnith { class Pass; }

// Renderer motion-vector modes (flag bits 10-11).
enum MotionVectorMode : uint32_t
{
    kMotionVectorsCameraOnly = 0,
    kMotionVectorsPerObject = 1,
    kMotionVectorsForceNoMotion = 2
};

// A world matrix that moved by more than this in some element draws its
// motion.
const float kMotionVectorMatrixTolerance = 1e-5f;

// One object's motion draw: the object's own material, shader and motion
// pass when its shader has one, else the built-in material's.
struct MotionVectorRecord
{
    const SharedMaterialData* materialState;
    const Shader* shader;
    Varnith::Pass* pass;
    int32_t passIndex;
    int32_t objectIndex;
    Matrix4x4f previousViewProjection;
    Matrix4x4f previousModel;
    Matrix4x4f nonJitteredViewProjection;
};

// One camera's object motion, shared by its draw jobs: a reference on the
// context and on the built-in material's state.
class MotionVectorRenderLoop : public ThreadSharedObject
{
public:
    // Under TempJobAlloc; null when memory ran out.
    static MotionVectorRenderLoop* Create(RenderLoopContext& context, SharedMaterialData& builtinMaterial);
    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }
    ~MotionVectorRenderLoop() override;

    RenderLoopContext* context;
    dynamic_array<RenderObjectData> objects;
    dynamic_array<MotionVectorRecord> records;
    SharedMaterialData* builtinMaterial;

private:
    MotionVectorRenderLoop(RenderLoopContext& context, SharedMaterialData& builtinMaterial);
};

// One draw job's range of records, with its own pass context (copied when
// the job is made) and a reference on the context until it completed.
struct MotionVectorRenderLoopScratch : GfxDeviceAsyncCommandArgs
{
    MotionVectorRenderLoopScratch(RenderLoopContext& context, const ShaderPassContext& source);
    ~MotionVectorRenderLoopScratch() override;
    // Releases the context.
    void Complete() override;

    ShaderPassContext passContext;
    RenderLoopContext* context;
    uint32_t firstRecord;
    uint32_t endRecord;
};

// Called by the dispatcher for every camera after the skybox; nothing
// unless the camera asks for depth and motion vectors and they can render.
void RenderMotionVectors(RenderLoopContext& context);

// The graphics settings' motion-vector shader loads and is supported, and
// the device renders two 16-bit float channels.
bool IsMotionVectorRenderingSupported();

// The camera's non-jittered projection (its projection when it has none) in
// the device's clip space, times its world-to-camera matrix.
Matrix4x4f CalculateNonJitteredViewProjection(const Camera& camera);

// Whether an object draws its motion: never in camera-only mode; else when
// the node has last-position data, its shader has a motion pass, its world
// matrix moved by more than the tolerance, or its mode forces no motion.
bool ShouldDrawObjectMotion(const RenderNode& node, bool shaderHasMotionPass);

// The first MOTIONVECTORS pass of the shader's active subshader and its
// index; null (index -1) when there is none.
Varnith::Pass* FindMotionVectorPass(const Shader* shader, int32_t& passIndex);

// Sorts the loop's records by their objects (a job; at once without a job
// system); the fence of that job.
JobFence ScheduleMotionVectorSort(MotionVectorRenderLoop& loop);
// True when record a draws before b.
bool MotionVectorRecordLess(const MotionVectorRenderLoop& loop, const MotionVectorRecord& a, const MotionVectorRecord& b);

// Splits the records into jobs (the job system's worker count, at least
// 128 records each) and runs them on the device after sorted.
void RenderMotionVectorJobs(MotionVectorRenderLoop& loop, const JobFence& sorted, const ShaderPassContext& passContext);
