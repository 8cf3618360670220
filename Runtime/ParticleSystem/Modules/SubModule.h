#pragma once
// SubModule: the sub-emitters, child particle systems that emit where this
// system's particles are: while a particle lives (birth), when it collides
// or when it dies. Each entry names the child, the event and the properties
// the child's particles inherit; the module collects the live children of
// an update grouped by event.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystem;
struct ParticleSystemUpdateContext;

enum SubEmitterType : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2
};

// The inherited properties, a bit set.
enum SubEmitterProperties : int32_t
{
    kSubEmitterInheritColor = 1,
    kSubEmitterInheritSize = 2,
    kSubEmitterInheritRotation = 4
};

struct SubEmitterData
{
    PPtr<ParticleSystem> emitter;
    int32_t type = kSubEmitterBirth;
    int32_t properties = 0;

    static const char* GetTypeString() { return "SubEmitterData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SubModule : public ParticleSystemModule
{
public:
    SubModule() : subEmitters(kMemParticles) { Reset(); }

    // Disabled, no entries.
    void Reset();
    void AppendSubEmitter(const SubEmitterData& entry) { subEmitters.push_back(entry); }
    // The entries, 0 for a single entry without a child: what callers size
    // their buffers by.
    size_t GetSubEmitterCount() const;
    // The child system of the entry, looked up or loaded; null for none.
    static ParticleSystem* ResolveEmitter(const SubEmitterData& entry);
    // The live children (their own game object active) of the entries,
    // births first, then collisions, then deaths, each by ascending instance
    // ID, an entry repeating the child and event of the one before it left
    // out: systems (and, when given, properties) get them; the counts per
    // event and the number collected are answered. An entry naming `self`
    // is left out with a warning. The outputs hold GetSubEmitterCount
    // entries.
    size_t GetSubEmitters(const ParticleSystem* self, ParticleSystem** systems, int32_t* properties, size_t& births, size_t& collisions,
        size_t& deaths) const;

    // The birth emission for parent particles [first, end) of the context's
    // system, four a group, steps holding each lane's step: every birth
    // record emits while the particle's age lies in its child's window.
    void Update(ParticleSystemUpdateContext& context, ParticleStorage& particles, size_t first, size_t end, const float* steps);

    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    dynamic_array<SubEmitterData> subEmitters;

private:
    template<class TransferFunction>
    void UpgradeFromSixFields(TransferFunction& transfer);
};
