/*
 * Holds five script behaviours that read the running level and log what they find as prefixed text
 * lines. PathProbe and StatisticsProbe do their work once in Start, while the other three run in
 * LateUpdate and act on the frames chosen in their fields. Screen positions are written as float
 * bit patterns through VectorBits, and particle means as decimals. The particle helpers find the
 * engine's own objects by name and call SyncUpdateJob before they read the particle arrays.
 */
#include "Tests/PlayerTestBuild/GameLevelProbes.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace
{
    // Bit patterns keep the floats exact where decimals could round: 1.0, 0.5 and -2.0 come out as
    // "3f800000 3f000000 c0000000".
    std::string VectorBits(const TarvoEngine::Vector3& value)
    {
        // Three groups of eight digits, two spaces and the terminator need 27 bytes.
        char text[32];
        snprintf(text, sizeof(text), "%08x %08x %08x", std::bit_cast<uint32_t>(value.x), std::bit_cast<uint32_t>(value.y), std::bit_cast<uint32_t>(value.z));
        return text;
    }

    // The oldest particle's world position; false without one.
    bool OldestParticle(const char* name, Vector3f& out, Vector3f& systemPosition)
    {
        // A missing object and an object without a particle system both leave system null and end
        // in the same early return.
        GameObject* object = GameObject::Find(name);
        ParticleSystem* system = object != nullptr ? static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
        if (system == nullptr)
            return false;
        // This has to stay ahead of the reads below, so that the count and the arrays belong to
        // one finished update.
        SyncUpdateJob(*system);
        const ParticleStorage& p = system->GetParticles();
        if (p.Count() == 0)
            return false;
        // The comparison is strict, so the lowest index wins a tie: ages of 20, 70 and 70 select
        // index 1.
        size_t oldest = 0;
        for (size_t i = 1; i < p.Count(); ++i)
            if (p.agePercent[i] > p.agePercent[oldest])
                oldest = i;
        const Vector3f local(p.positionX[oldest], p.positionY[oldest], p.positionZ[oldest]);
        const PlaybackState& state = system->GetState();
        // Particles simulated in world space already hold world positions; the others are stored
        // relative to the system and need its matrix. Both outputs are written on this path alone,
        // so a caller must not read them after false.
        out = system->GetSettings().moveWithTransform == kParticleSimulationWorld ? local : state.localToWorld.MultiplyPoint3(local);
        systemPosition = state.localToWorld.GetPosition();
        return true;
    }

    // Writes the mean of the particles' world positions followed by the system's own position, or
    // "none" when the system is missing or has no particles.
    void LogParticleMean(const char* name, int32_t now)
    {
        const std::string prefix = "particle-mean " + std::to_string(now) + " ";
        GameObject* object = GameObject::Find(name);
        ParticleSystem* system = object != nullptr ? static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
        if (system == nullptr)
            return LogLine(prefix + "none");
        SyncUpdateJob(*system);
        const ParticleStorage& p = system->GetParticles();
        if (p.Count() == 0)
            return LogLine(prefix + "none");
        const bool world = system->GetSettings().moveWithTransform == kParticleSimulationWorld;
        const PlaybackState& state = system->GetState();
        Vector3f sum;
        for (size_t i = 0; i < p.Count(); ++i)
        {
            const Vector3f local(p.positionX[i], p.positionY[i], p.positionZ[i]);
            // Positions are brought to world space before they are added. In an unrotated,
            // unscaled system at x = 10, local x values of 1 and 3 add up to 24 and give a mean of
            // 12.
            sum += world ? local : state.localToWorld.MultiplyPoint3(local);
        }
        // The empty case has returned above, so the divisor is at least 1.
        const Vector3f mean = sum / float(p.Count());
        const Vector3f at = state.localToWorld.GetPosition();
        char text[160];
        snprintf(text, sizeof(text), "%.5f %.5f %.5f %.5f %.5f %.5f", mean.x, mean.y, mean.z, at.x, at.y, at.z);
        LogLine(prefix + text);
    }

    // One string serves as both the label and the lookup key, so the log names exactly the entry
    // that was read.
    void LogKey(const Ref<String>& key)
    {
        LogLine("statistics " + std::string(ScriptStringToUTF8(key).c_str()) + " " + std::to_string(TarvoEngine::PlayerPrefs::GetInt(key)));
    }
}

void PathProbe::Start()
{
    using TarvoGame::TilePathService;
    // Null points skip the "blocked" lines, and the path is still searched and logged.
    for (int32_t i = 0; points != nullptr && i < points->GetLength(); ++i)
    {
        const TarvoEngine::Vector3 point = (*points)[i];
        LogLine("blocked " + Number(point.x) + " " + Number(point.y) + " " + (TilePathService::IsBlockedAtStatic(point) ? "1" : "0"));
    }
    Ref<List<TarvoEngine::Vector3>> path = New<List<TarvoEngine::Vector3>>();
    // A failed search may leave positions in the list. Clearing it makes the log read "path 0"
    // with no position lines after it.
    if (!TilePathService::FindPathStatic(path, from, to))
        path->Clear();
    LogLine("path " + std::to_string(path->get_Count()));
    for (const TarvoEngine::Vector3& position : *path)
        LogLine("path " + Number(position.x) + " " + Number(position.y));
}

void StatisticsProbe::Start()
{
    using namespace TarvoGame;
    LogKey(String::NewFromUTF8(GameTexts::kHighestLevelKey));
    LogKey(LevelProgress::LevelCompletedKey(levelNumber));
    LogKey(String::NewFromUTF8(GameTexts::kLifetimeKillsKey));
    LogKey(String::NewFromUTF8(GameTexts::kLifetimeFreedPrisonersKey));
    // The loop takes its bound from kCounterCount, so the log follows that constant when counters
    // are added.
    for (int32_t counter = 0; counter < LevelManager::kCounterCount; ++counter)
        LogKey(LevelProgress::LifetimeCounterKey(counter));
    // Comes last, once the statistics have been logged.
    TarvoEngine::Application::Quit();
}

void ScreenProbe::LateUpdate()
{
    // A negative result means there is nothing to log on this frame.
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    const std::string prefix = "screen " + std::to_string(frame) + " ";
    Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
    // One line stands for the whole frame here, because the object, offset and point lines all
    // need the camera.
    if (camera == nullptr)
    {
        LogLine(prefix + "camera none");
        return;
    }
    for (int32_t i = 0; objects != nullptr && i < objects->get_Count(); ++i)
    {
        const std::string name = std::string(ScriptStringToUTF8(objects->get_Item(i)).c_str());
        Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(objects->get_Item(i));
        // A missing object loses its own offset lines, and the loop goes on with the next name.
        if (object == nullptr)
        {
            LogLine(prefix + "object " + name + " none");
            continue;
        }
        const TarvoEngine::Vector3 position = object->get_transform()->get_position();
        LogLine(prefix + "object " + name + " " + VectorBits(camera->WorldToScreenPoint(position)));
        for (int32_t k = 0; offsets != nullptr && k < offsets->GetLength(); ++k)
        {
            const TarvoEngine::Vector3 offset = (*offsets)[k];
            // The offset is added along the world axes, so the object's rotation and scale play no
            // part: an object at (2, 3, 0) with offset (0, 1, 0) is projected from (2, 4, 0).
            const TarvoEngine::Vector3 at(position.x + offset.x, position.y + offset.y, position.z + offset.z);
            LogLine(prefix + "offset " + name + " " + std::to_string(k) + " " + VectorBits(camera->WorldToScreenPoint(at)));
        }
    }
    for (int32_t k = 0; points != nullptr && k < points->GetLength(); ++k)
        LogLine(prefix + "point " + std::to_string(k) + " " + VectorBits(camera->WorldToScreenPoint((*points)[k])));
}

void ParticleProbe::LateUpdate()
{
    const int32_t now = TarvoEngine::Time::get_frameCount();
    // The means are independent of the single frame tested below and need no camera, so they are
    // handled first. A frame listed twice in meanFrames is logged twice.
    for (int64_t k = 0; meanFrames != nullptr && system != nullptr && k < meanFrames->GetLength(); ++k)
        if ((*meanFrames)[k] == now)
            LogParticleMean(ScriptStringToUTF8(system).c_str(), now);
    if (now != frame || system == nullptr)
        return;
    const std::string prefix = "particle " + std::to_string(now) + " ";
    Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
    Vector3f particle, centre;
    // OldestParticle fills particle and centre when it returns true, so the failing cases must
    // leave here before either is used.
    if (camera == nullptr || !OldestParticle(ScriptStringToUTF8(system).c_str(), particle, centre))
    {
        LogLine(prefix + "none");
        return;
    }
    if (moveCamera)
    {
        const TarvoEngine::Vector3 from = camera->get_transform()->get_position();
        // x and y follow the system while the camera keeps its z: a camera at (0, 0, -10) and a
        // system at (5, 2, 1) give (5, 2, -10).
        camera->get_transform()->set_position(TarvoEngine::Vector3(centre.x, centre.y, from.z));
    }
    // Projected after the move, so the result belongs to the camera's new position.
    LogLine(prefix + VectorBits(camera->WorldToScreenPoint(TarvoEngine::Vector3(particle.x, particle.y, particle.z))));
}

void EffectProbe::LateUpdate()
{
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    // Gathered once for the frame and searched again for each name below.
    Ref<Array<Ref<TarvoEngine::Transform>>> transforms = TarvoEngine::Object::FindObjectsOfType<TarvoEngine::Transform>();
    for (int32_t i = 0; objects != nullptr && i < objects->get_Count(); ++i)
    {
        const std::string name = std::string(ScriptStringToUTF8(objects->get_Item(i)).c_str());
        const std::string prefix = "effect " + std::to_string(frame) + " " + name + " ";
        int32_t count = 0;
        // Find gives back a single object, so this comparison of names is what reveals duplicates.
        for (int32_t k = 0; k < transforms->GetLength(); ++k)
            count += name == ScriptStringToUTF8((*transforms)[k]->get_gameObject()->get_name()).c_str() ? 1 : 0;
        LogLine(prefix + "count " + std::to_string(count));
        Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(objects->get_Item(i));
        // The count line is already out, so a name that Find does not resolve still has its count
        // in the log.
        if (object == nullptr)
            continue;
        if (Ref<TarvoEngine::Light> light = object->GetComponent<TarvoEngine::Light>())
            LogLine(prefix + "light " + (light->get_enabled() ? "1 " : "0 ") + FloatBits(light->get_intensity()));
        Ref<TarvoEngine::MeshFilter> filter = object->GetComponent<TarvoEngine::MeshFilter>();
        Ref<TarvoEngine::Renderer> renderer = object->GetComponent<TarvoEngine::Renderer>();
        // A missing filter or renderer turns into a null mesh, material or uv here, which lets one
        // test below cover the whole group.
        Ref<TarvoEngine::Mesh> mesh = filter != nullptr ? filter->get_sharedMesh() : Ref<TarvoEngine::Mesh>();
        Ref<TarvoEngine::Material> material = renderer != nullptr ? renderer->get_sharedMaterial() : Ref<TarvoEngine::Material>();
        Ref<Array<TarvoEngine::Vector2>> uv = mesh != nullptr ? mesh->get_uv() : Ref<Array<TarvoEngine::Vector2>>();
        // Index 3 is read below, so a mesh with fewer than four texture coordinates gets neither a
        // "mesh" nor a "screen" line.
        if (material == nullptr || uv == nullptr || uv->GetLength() < 4)
            continue;
        const TarvoEngine::Vector2 offset = material->GetTextureOffset(String::NewFromUTF8(GameTexts::kMainTextureProperty));
        LogLine(prefix + "mesh " + FloatBits(material->get_color().a) + " " + FloatBits(offset.x) + " " + FloatBits(offset.y) + " " + FloatBits((*uv)[0].x) +
            " " + FloatBits((*uv)[0].y) + " " + FloatBits((*uv)[3].x) + " " + FloatBits((*uv)[3].y));
        Ref<Array<TarvoEngine::Vector3>> corners = mesh->get_vertices();
        Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
        // Tested after the "mesh" line is written, so that line does not depend on a camera or on
        // the vertices.
        if (camera == nullptr || corners == nullptr || corners->GetLength() < 4)
            continue;
        // The middle of the quad's diagonal from its first corner to its
        // fourth, and its first corner.
        const TarvoEngine::Vector3 a = (*corners)[0], b = (*corners)[3];
        Ref<TarvoEngine::Transform> place = object->get_transform();
        // The midpoint is taken in the mesh's own space and then transformed: corners (-1, -1, 0)
        // and (1, 1, 0) give (0, 0, 0), which lands on the object's position.
        const TarvoEngine::Vector3 middle = place->TransformPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
        LogLine(prefix + "screen " + VectorBits(camera->WorldToScreenPoint(middle)) + " " + VectorBits(camera->WorldToScreenPoint(place->TransformPoint(a))));
    }
}

void RegisterGameLevelProbes(ScriptRegistration& r)
{
    // The public fields the probes read have their entries in this function; a new one needs an
    // entry beside them.
    r.Class<EffectProbe>(kNamespace, "EffectProbe").MessageMethods().TARVO_FIELD(EffectProbe, frames, kFieldPublic).TARVO_FIELD(EffectProbe, objects, kFieldPublic);
    r.Class<ParticleProbe>(kNamespace, "ParticleProbe").MessageMethods().TARVO_FIELD(ParticleProbe, frame, kFieldPublic).TARVO_FIELD(ParticleProbe, system, kFieldPublic)
        .TARVO_FIELD(ParticleProbe, moveCamera, kFieldPublic)
        .TARVO_FIELD(ParticleProbe, meanFrames, kFieldPublic);
    r.Class<PathProbe>(kNamespace, "PathProbe")
        .MessageMethods()
        .TARVO_FIELD(PathProbe, points, kFieldPublic)
        .TARVO_FIELD(PathProbe, from, kFieldPublic)
        .TARVO_FIELD(PathProbe, to, kFieldPublic);
    r.Class<StatisticsProbe>(kNamespace, "StatisticsProbe").MessageMethods().TARVO_FIELD(StatisticsProbe, levelNumber, kFieldPublic);
    r.Class<ScreenProbe>(kNamespace, "ScreenProbe")
        .MessageMethods()
        .TARVO_FIELD(ScreenProbe, frames, kFieldPublic)
        .TARVO_FIELD(ScreenProbe, objects, kFieldPublic)
        .TARVO_FIELD(ScreenProbe, offsets, kFieldPublic)
        .TARVO_FIELD(ScreenProbe, points, kFieldPublic);
}
}
