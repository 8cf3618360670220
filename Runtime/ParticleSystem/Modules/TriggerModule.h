#pragma once
// TriggerModule: the particles of a system against up to six trigger
// volumes, the colliders of other game objects, after each step. Particles
// inside, outside, entering or leaving are ignored, killed, or listed for
// the system's "OnParticleTrigger" callback. Inside is decided by the 3D
// physics (a sphere swept from the particle's previous position) or the 2D
// physics (its path in x and y).
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

enum TriggerAction : int32_t
{
    kTriggerIgnore = 0,
    kTriggerKill = 1,
    kTriggerCallback = 2
};

// Four particles side by side as the 3D physics tests them: indices, the
// previous and current positions in world space, radii and the result row
// the test sets to 1 for a lane touching a volume; the 36 words of the sphere
// cast packet, in its order.
typedef RayPacketWithResults TriggerQueryGroup;

class TriggerModule : public ParticleSystemModule
{
public:
    enum { kMaxCollisionShapes = 6 };

    TriggerModule() { Reset(); }

    // Disabled, inside kills, the other actions ignore, radius scale 1; the
    // volume references stay.
    void Reset();
    // The load repair: a radius scale of at least 0.01.
    void CheckConsistency();
    // Tests particles [first, count) and applies the actions; step holds the
    // four lanes' steps.
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, const float step[4]);

    static const char* GetTypeString() { return "TriggerModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t inside;
    int32_t outside;
    int32_t enter;
    int32_t exit;
    float radiusScale;
    // Components on the game objects whose colliders are the volumes.
    PPtr<Tarvo::Component> collisionShapes[kMaxCollisionShapes];

private:
    bool Tracking() const { return enter == kTriggerCallback || exit == kTriggerKill || exit == kTriggerCallback; }
    // Without any volume every particle is outside: the tracked ones leave.
    void LeaveAll(ParticleStorage& particles) const;
};
