/*
 * Logs where the main camera puts named particles, points and colliders on the screen at listed
 * frames. LateUpdate first moves the camera if asked, so that the same frame's projections use its
 * new position, then passes a common line prefix to the Log helpers. Those project through
 * ScreenText and format through Fixed. A name that finds no object or component is skipped without
 * a line.
 */
#include "Tests/PlayerTestBuild/ParticleFrameProbe.h"

#include <cmath>
#include <cstdio>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    using TarvoEngine::Vector3;

    std::string Fixed(float value)
    {
        // Three decimals keep the lines in one format, 0.5 becoming "0.500". A number too long for
        // the buffer is cut short by snprintf, not written past its end.
        char text[32];
        snprintf(text, sizeof(text), "%.3f", value);
        return text;
    }

    std::string ScreenText(const Ref<TarvoEngine::Camera>& camera, const Vector3& world)
    {
        // The depth is dropped, so the text alone does not tell whether a point lies in front of
        // the camera.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return Fixed(screen.x) + " " + Fixed(screen.y);
    }

    ParticleSystem* SystemNamed(const char* name)
    {
        ::GameObject* object = ::GameObject::Find(name);
        // Null covers both a missing object and an object without a particle system; the callers
        // test for it.
        return object != nullptr ? static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
    }

    void LogJob(const std::string& prefix, const char* name)
    {
        // Reads the flag without waiting; a SyncUpdateJob here would hide the state being
        // reported.
        if (const ParticleSystem* system = SystemNamed(name))
            LogLine(prefix + "job " + name + (system->updateJobPending ? " pending" : " done"));
    }

    void LogParticles(const std::string& prefix, const Ref<TarvoEngine::Camera>& camera, const char* name)
    {
        ParticleSystem* system = SystemNamed(name);
        if (system == nullptr)
            return;
        // Positions, velocities and colours are read below, so the job that may still write them
        // has to finish first.
        SyncUpdateJob(*system);
        const ParticleStorage& p = system->GetParticles();
        // Particles simulated in world space are stored in world coordinates; others go through
        // the system's matrix. With a matrix that only shifts by (5, 0, 0), a stored (1, 0, 0) is
        // at (6, 0, 0).
        const bool world = system->GetSettings().moveWithTransform == kParticleSimulationWorld;
        const Matrix4x4f& localToWorld = system->GetState().localToWorld;
        for (size_t i = 0; i < p.Count(); ++i)
        {
            const Vector3f local(p.positionX[i], p.positionY[i], p.positionZ[i]);
            const Vector3f at = world ? local : localToWorld.MultiplyPoint3(local);
            const Vector3 position(at.x, at.y, at.z);
            // Projects a second point one world unit along x and takes the distance in pixels, at
            // the particle's own place so that perspective counts. Screen x of 400 and 450 give 50
            // pixels per unit, and a size of 0.5 is then logged as 25. This presumes a camera
            // whose right is the world's x.
            const float pixelsPerUnit = camera->WorldToScreenPoint(Vector3(at.x + 1.0f, at.y, at.z)).x - camera->WorldToScreenPoint(position).x;
            // The stored and the animated velocity are separate arrays; their sum is what the
            // speed and the logged components are taken from.
            const float vx = p.velocityX[i] + p.animatedVelocityX[i], vy = p.velocityY[i] + p.animatedVelocityY[i], vz = p.velocityZ[i] + p.animatedVelocityZ[i];
            const uint32_t c = p.color[i];
            // The colour's bytes are taken in memory order, not by shifting the integer.
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&c);
            // The age is stored in percent, so 25 is logged as 0.250.
            LogLine(prefix + "particle " + name + " " + ScreenText(camera, position) + " " + Fixed(p.sizeX[i] * pixelsPerUnit) + " " +
                Fixed(p.agePercent[i] / 100.0f) + " " + std::to_string(bytes[0]) + " " + std::to_string(bytes[1]) + " " + std::to_string(bytes[2]) + " " +
                std::to_string(bytes[3]) + " " + Fixed(std::sqrt(vx * vx + vy * vy + vz * vz)) + " " + Fixed(vx) + " " + Fixed(vy));
        }
    }

    void LogAim(const std::string& prefix, const Ref<TarvoEngine::Camera>& camera, const Ref<String>& name)
    {
        Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(name);
        if (object == nullptr)
            return;
        const Vector3 at = object->get_transform()->get_position();
        // The up axis has length one; the difference of the two logged screen points shows which
        // way the object points on the screen.
        const Vector3 up = object->get_transform()->get_up();
        LogLine(prefix + "aim " + ScriptStringToUTF8(name).c_str() + " " + ScreenText(camera, at) + " " +
            ScreenText(camera, Vector3(at.x + up.x, at.y + up.y, at.z + up.z)));
    }

    void LogRect(const std::string& prefix, const Ref<TarvoEngine::Camera>& camera, const char* name)
    {
        ::GameObject* object = ::GameObject::Find(name);
        const Collider* collider = object != nullptr ? static_cast<const Collider*>(object->FindComponentOfType(&TypeRecords::Collider)) : nullptr;
        if (collider == nullptr)
            return;
        // Two opposite corners of the world box stand for the rectangle, which fits a camera that
        // is not turned against the world axes.
        const AABB bounds = collider->GetBounds();
        const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
        LogLine(prefix + "rect " + name + " " + ScreenText(camera, Vector3(low.x, low.y, low.z)) + " " + ScreenText(camera, Vector3(high.x, high.y, high.z)));
    }
}

void ParticleFrameProbe::LateUpdate()
{
    Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
    const int32_t now = TarvoEngine::Time::get_frameCount();
    // Done before the list of frames is looked at, so the camera follows on unlisted frames too. A
    // target that is not found leaves the camera where it is.
    if (camera != nullptr && cameraTarget != nullptr && now >= cameraFrame)
        if (Ref<TarvoEngine::GameObject> target = TarvoEngine::GameObject::Find(cameraTarget))
        {
            const Vector3 to = target->get_transform()->get_position();
            camera->get_transform()->set_position(Vector3(to.x, to.y, camera->get_transform()->get_position().z));
        }
    // A negative result means there is nothing to log now.
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    const std::string prefix = "pframe " + std::to_string(frame) + " ";
    // Without a camera nothing can be projected, so this one line replaces the whole report, job
    // states included.
    if (camera == nullptr)
        return LogLine(prefix + "none");
    // A loop of its own ahead of the particles: LogParticles waits for a system's job, and the
    // other systems' jobs could finish meanwhile and no longer show as pending.
    for (int32_t i = 0; systems != nullptr && i < systems->get_Count(); ++i)
        LogJob(prefix, ScriptStringToUTF8(systems->get_Item(i)).c_str());
    for (int32_t i = 0; systems != nullptr && i < systems->get_Count(); ++i)
        LogParticles(prefix, camera, ScriptStringToUTF8(systems->get_Item(i)).c_str());
    // A list left unset is null and counts as empty, here as in the other loops.
    for (int32_t i = 0; points != nullptr && i < points->get_Count(); ++i)
        LogAim(prefix, camera, points->get_Item(i));
    for (int32_t i = 0; colliders != nullptr && i < colliders->get_Count(); ++i)
        LogRect(prefix, camera, ScriptStringToUTF8(colliders->get_Item(i)).c_str());
}

void RegisterParticleFrameProbe(ScriptRegistration& r)
{
    // The fields are registered one by one, so a field added to the class needs a line here as
    // well.
    r.Class<ParticleFrameProbe>(kNamespace, "ParticleFrameProbe")
        .MessageMethods()
        .TARVO_FIELD(ParticleFrameProbe, frames, kFieldPublic)
        .TARVO_FIELD(ParticleFrameProbe, systems, kFieldPublic)
        .TARVO_FIELD(ParticleFrameProbe, points, kFieldPublic)
        .TARVO_FIELD(ParticleFrameProbe, colliders, kFieldPublic)
        .TARVO_FIELD(ParticleFrameProbe, cameraTarget, kFieldPublic)
        .TARVO_FIELD(ParticleFrameProbe, cameraFrame, kFieldPublic);
}
}
