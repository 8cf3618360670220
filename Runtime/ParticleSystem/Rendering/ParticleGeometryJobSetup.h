#pragma once
// Filling a ParticleGeometryJob on the main thread: the camera's matrices
// and velocity, the system's space and scale, the screen-size limits, the
// plane axes, the normal constants and the texture-sheet constants.
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"

class Camera;
class ParticleSystem;

// What the job takes of the camera.
struct ParticleCameraView
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Vector3f velocity;  // world space
    bool orthographic;
    // The projection's x scale: the viewport is 2 / it wide at depth 1
    // (perspective) or at any depth (orthographic).
    float projectionScaleX;
};

// The camera's view; the identity for none.
ParticleCameraView CameraViewOf(const Camera* camera);

// The texture-sheet module's share: tiles, channel mask and flips.
struct ParticleSheetSettings
{
    bool enabled = false;
    uint32_t tilesX = 1;
    uint32_t tilesY = 1;
    uint32_t uvChannelMask = 0;
    float flipU = 0.0f;
    float flipV = 0.0f;
};

// Everything but the sheet constants, from the settings already copied
// into the job.
void PrepareParticleGeometryJob(const ParticleCameraView& camera, const ParticleSystem& system, ParticleGeometryJob& job);
// With a = the normal direction × 90°: the bend cos(a) (× 0.70710677 for
// billboards, whose corner vectors are √2 long) and the flat normal sin(a)
// × the camera's back axis, or the plane's normal in the plane modes.
void SetParticleNormalConstants(ParticleGeometryJob& job);
// The sheet bits and tile sizes; bit 29 only with frame values.
void SetParticleSheetConstants(const ParticleSheetSettings& sheet, bool haveFrameValues, ParticleGeometryJob& job);
