/*
 * Turns a camera and a particle system into the constants a geometry job needs, so that the job
 * itself reads neither of them. CameraViewOf takes the camera's share once, and
 * PrepareParticleGeometryJob combines it with each system's state. The steps build on one another:
 * the render settings must already be in the job, the matrices come before the plane axes, and the
 * axes before the normals. The texture-sheet constants are independent and are set by a separate
 * call.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Rendering/Camera/Camera.h"

namespace
{
    // Compared with a squared length, so the cut-off is a length of about 0.0032.
    constexpr float kDegenerate = 1e-5f;

    Vector3f UnitOrZero(const Vector3f& v)
    {
        // A vector of length 0.003 has the square 0.000009 and becomes zero, which avoids dividing
        // by a tiny length.
        return SqrMagnitude(v) >= kDegenerate ? Normalize(v) : Vector3f();
    }

    // Limits as fractions of the viewport's world width, per unit of depth
    // for a perspective camera; a non-finite minimum is none, a non-finite
    // maximum no limit.
    void SetSizeLimits(const ParticleCameraView& camera, ParticleGeometryJob& job)
    {
        // With a scale of 2 the width is 1, so a maximum size of 0.5 gives a limit of 0.5. A scale
        // of zero gives a non-finite width, which the checks below catch.
        const float width = 2.0f / camera.projectionScaleX;
        const float low = job.settings.minParticleSize * width, high = job.settings.maxParticleSize * width;
        float& minimum = camera.orthographic ? job.minSizeConst : job.minSizePerDepth;
        float& maximum = camera.orthographic ? job.maxSizeConst : job.maxSizePerDepth;
        // The two references point into these fields, so the clearing must come before they are
        // written; the pair for the other projection stays zero.
        job.minSizeConst = job.maxSizeConst = job.minSizePerDepth = job.maxSizePerDepth = 0.0f;
        // View-space z is negative in front of the camera, so the perspective factors are negated
        // to give positive sizes there.
        minimum = camera.orthographic ? low : -low;
        maximum = camera.orthographic ? high : -high;
        if (!std::isfinite(minimum))
            minimum = 0.0f;
        if (!std::isfinite(maximum))
        {
            // A constant of -1 with no depth term marks the missing limit in both projections.
            job.maxSizeConst = -1.0f;
            job.maxSizePerDepth = 0.0f;
        }
    }

    void SetPlaneAxes(ParticleGeometryJob& job)
    {
        // These world XZ axes are also left in place for the modes that are not planes.
        job.planeRight = job.viewMatrix.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        job.planeUp = job.viewMatrix.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        if (job.settings.renderMode != ParticleSystemRenderMode::VerticalBillboard)
            return;
        job.planeUp = job.viewMatrix.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
        // A camera z axis of (0, 0, 1) gives the world right axis (1, 0, 0). When the camera looks
        // straight up or down the cross product vanishes and the right axis is zero.
        job.planeRight = job.viewMatrix.MultiplyVector3(UnitOrZero(Cross(Vector3f(0.0f, 1.0f, 0.0f), job.cameraToWorld.GetAxisZ())));
    }

}

void SetParticleNormalConstants(ParticleGeometryJob& job)
{
    const float a = job.settings.normalDirection * 1.5707964f;
    const ParticleSystemRenderMode mode = job.settings.renderMode;
    // A normal direction of 0.5 gives 45°: a billboard's bend is 0.7071 × 0.7071, about 0.5, and
    // the flat part is scaled by 0.7071.
    job.normalBend = std::cos(a) * (mode == ParticleSystemRenderMode::Billboard ? 0.70710677f : 1.0f);
    const bool plane = mode == ParticleSystemRenderMode::HorizontalBillboard || mode == ParticleSystemRenderMode::VerticalBillboard;
    // The plane axes are in view space, so the normal is formed there and turned to world space
    // below. Degenerate axes give a zero normal.
    const Vector3f facing = plane ? UnitOrZero(Cross(job.planeRight, job.planeUp)) : Vector3f(0.0f, 0.0f, 1.0f);
    job.normalFlat = job.cameraToWorld.MultiplyVector3(facing) * std::sin(a);
}

ParticleCameraView CameraViewOf(const Camera* camera)
{
    ParticleCameraView view{ Matrix4x4f::identity, Matrix4x4f::identity, Vector3f(), true, 1.0f };
    if (camera == nullptr)
        return view;
    view.worldToCamera = camera->GetWorldToCameraMatrix();
    // A view matrix without an inverse gets a default-constructed matrix in place of the
    // inversion's output.
    if (!InvertAffineMatrix4x4(view.worldToCamera, view.cameraToWorld))
        view.cameraToWorld = Matrix4x4f();
    view.velocity = camera->GetVelocity();
    view.orthographic = camera->GetOrthographic();
    view.projectionScaleX = camera->GetProjectionMatrix().Get(0, 0);
    return view;
}

void PrepareParticleGeometryJob(const ParticleCameraView& camera, const ParticleSystem& system, ParticleGeometryJob& job)
{
    const PlaybackState& state = system.GetState();
    job.viewMatrix = camera.worldToCamera;
    job.cameraToWorld = camera.cameraToWorld;
    job.simulatesInWorld = system.GetSettings().moveWithTransform == kParticleSimulationWorld;
    // Particles simulated in world space already have world positions; applying the emitter's
    // transform would move them twice.
    if (job.simulatesInWorld)
        job.simulationToWorld.SetIdentity();
    else
        job.simulationToWorld = state.localToWorld;
    MultiplyMatrices4x4(job.viewMatrix, job.simulationToWorld, job.simulationToView);
    job.systemRotation.SetIdentity();
    // Only the 3 × 3 part is copied, so the matrix keeps the identity's translation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            job.systemRotation.Get(r, c) = state.emitterRotation.Get(r, c);
    job.cameraVelocity = job.viewMatrix.MultiplyVector3(camera.velocity);
    // The dot product of this row with (x, y, z, 1) gives a particle's view-space z without a full
    // transform.
    for (int c = 0; c < 4; ++c)
        job.depthRow[c] = job.simulationToView.Get(2, c);
    job.emitterScale = state.particleScale;
    SetSizeLimits(camera, job);
    SetPlaneAxes(job);
    SetParticleNormalConstants(job);
}

void SetParticleSheetConstants(const ParticleSheetSettings& sheet, bool haveFrameValues, ParticleGeometryJob& job)
{
    // The lower bound of 1 keeps the tile sizes below from dividing by zero. A disabled sheet
    // counts as one tile with no channels.
    const uint32_t tilesX = sheet.enabled ? std::clamp<uint32_t>(sheet.tilesX, 1u, kSheetTilesXMask) : 1u;
    const uint32_t tilesY = sheet.enabled ? std::clamp<uint32_t>(sheet.tilesY, 1u, kSheetTilesXMask) : 1u;
    const uint32_t mask = sheet.enabled ? sheet.uvChannelMask & kSheetChannelMaskBits : 0u;
    job.sheetFlags = tilesX | (tilesY << kSheetTilesYShift) | (mask << kSheetChannelMaskShift);
    if (mask != 0 && haveFrameValues)
        job.sheetFlags |= kSheetAnimationActive;
    // The flip values are copied even for a disabled sheet, but this bit is then left clear.
    if (sheet.enabled && (sheet.flipU > 0.0f || sheet.flipV > 0.0f))
        job.sheetFlags |= kSheetFlipActive;
    job.flipU = sheet.flipU;
    job.flipV = sheet.flipV;
    // A sheet of 4 × 2 tiles has 8 frames, each 0.25 wide and 0.5 high.
    job.frameCount = float(tilesX * tilesY);
    job.tileWidth = 1.0f / float(tilesX);
    job.tileHeight = 1.0f / float(tilesY);
}
