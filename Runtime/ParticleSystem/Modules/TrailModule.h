#pragma once
// TrailModule: the trails particles leave. Each particle chosen by `ratio`
// keeps a ring of its recent positions stamped with the module's running
// time; every update drops the vertices older than the trail lifetime and
// adds the particle's position once it moved past `minVertexDistance`. The
// renderer draws the rings with the width and colour settings.
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class TrailModule : public ParticleSystemModule
{
public:
    TrailModule() { Reset(); }

    // Disabled, every particle trailed, vertices living the whole start
    // lifetime, 0.2 between vertices, sizes scaling the width only, the
    // particle colour inherited, white gradients and width 1.
    void Reset();
    // The load repairs: ratio and the lifetime scalar within 0..1, the
    // vertex distance and the width scalar at least 0.
    void CheckConsistency();
    // Ages and extends the rings of particles [first, count); step[0] is
    // the step length.
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, const float step[4]);
    // The renderer's vertex count: 2n + 4 for every ring of n > 0 vertices.
    void CountMeshVertices(const ParticleStorage& particles);

    static const char* GetTypeString() { return "TrailModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float ratio;
    MinMaxCurve lifetime;
    float minVertexDistance;
    int32_t textureMode;
    bool worldSpace;
    bool dieWithParticles;
    bool sizeAffectsWidth;
    bool sizeAffectsLifetime;
    bool inheritParticleColor;
    // Set when a read changes worldSpace: the next update empties the rings.
    bool resetTrailsPending = false;
    MinMaxGradient colorOverLifetime;
    MinMaxCurve widthOverTrail;
    MinMaxGradient colorOverTrail;
    float trailTime = 0.0f;
    uint64_t trailMeshVertexCount = 0;
};
