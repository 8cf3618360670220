#pragma once
// LightsModule: real-time lights on a share of the particles, every one a
// copy of a template light's settings placed at its particle. The module
// chooses the lit particles at birth, by chance or every 1/ratio-th one;
// each update rebuilds one light node per lit particle from pooled nodes,
// and the light culling takes the visible ones (spot and point templates
// only) through the particle-light callback.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightNode.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
struct PlaybackState;
struct LightCullingCameraData;
struct LightCullingContext;
class ParticleSystemMainSettings;
struct ParticleSystemModules;

class LightsModule : public ParticleSystemModule
{
public:
    LightsModule() { Reset(); }
    ~LightsModule() { Cleanup(); }
    // A copy holds no template record and no nodes of its own.
    LightsModule(const LightsModule& other);
    LightsModule& operator=(const LightsModule&) = delete;

    // Disabled, no particle lit, at random, colour, size and alpha taken
    // from the particle, both curves 1, at most 20 lights, the accumulator
    // 0, the template's record dropped and every node pooled; the template
    // reference and the generator stay.
    void Reset();
    // The load repairs: ratio within 0..1, the curves' scalars at least 0,
    // maxLights at least 0.
    void CheckConsistency();
    // The generator from the seed and the accumulator 0.
    void Seed(uint32_t randomSeed);
    // Sets or clears the light bit of particles [first, count): the first
    // newCount are chosen, the rest cleared.
    void StartNewParticles(ParticleStorage& particles, size_t first, size_t newCount);
    // Main thread, before the update: holds a reference to the template
    // light's record (none when the reference names no light); another
    // template sends every node to the pool. rendersMeshes: the system's
    // renderer draws meshes, so a 3D size's range is a cube root.
    void PrepareLightSource(bool rendersMeshes);
    // One node per lit particle in index order, placed in world space and
    // coloured and scaled by the particle and the curves; the previous
    // nodes go to the pool first. Nothing without the template's record.
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, const ParticleStorage& particles, ParticleSystemModules& modules);
    // The culling pass's work for one system and one light type: the
    // visible nodes in particle order, each with a reference, appended to
    // lights and counted, at most maxLights of them (none for 0).
    void AddVisibleLights(const LightCullingCameraData& camera, const LightCullingContext& context, dynamic_array<CameraLight>& lights, int32_t& count,
        int32_t lightType);
    void ReturnLightsToPool();
    // Drops the template's record and every node of both lists.
    void Cleanup();
    ParticleLightList& GetActiveLights() { return m_ActiveLights; }
    ParticleLightList& GetPooledLights() { return m_FreeLights; }

    static const char* GetTypeString() { return "LightsModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float ratio;
    bool randomDistribution;
    PPtr<ReferencedClass<TypeRecords::Light> > light;
    bool color;      // the light's colour from the particle's
    bool range;      // the particle's size scales the range
    bool intensity;  // the particle's alpha scales the intensity
    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    int32_t maxLights;
    // Seeded with 0.
    Rand random;
    float ratioAccumulator = 0.0f;

private:
    // A pooled node no one else holds, or a new one; null without memory.
    ParticleLightNode* AcquireNode();

    ParticleLightList m_ActiveLights;
    ParticleLightList m_FreeLights;
    SharedLightData* m_LightData = nullptr;
    int32_t m_LightID = 0;
    bool m_RendersMeshes = false;
};
