#pragma once
// The property bindings through which animation reads and writes single
// module values of a particle system by name. Each bindable module has one
// bindings object whose table names its values; a binding list holds one
// entry per table row, sorted by the signed CRC-32 of the names, and a
// lookup compares hashes only. Writes wait for the system's jobs first and
// store values as given: no repair runs until the next read of stored data.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct ParticleSystemModules;
struct TypeRecord;
class ParticleSystemMainSettings;
class IParticleSystemModulePropertyBindings;

// One particle system as the bindings see it.
class ParticleSystemBindingTarget
{
public:
    virtual ParticleSystemModules& GetModules() = 0;
    virtual ParticleSystemMainSettings& GetMainSettings() = 0;
    // Waits until no update job of the system runs.
    virtual void SyncJobs(bool waitForGeometry) = 0;

protected:
    ~ParticleSystemBindingTarget() = default;
};

struct ParticleSystemPropertyBindingEntry
{
    int32_t nameHash;
    IParticleSystemModulePropertyBindings* bindings;
    // The registered pseudo type "bool" or "float".
    const TypeRecord* valueType;
    int32_t index;
};

typedef dynamic_array<ParticleSystemPropertyBindingEntry> ParticleSystemPropertyBindingList;

class IParticleSystemModulePropertyBindings
{
public:
    // One entry per table row, in table order.
    virtual void RegisterBindings(ParticleSystemPropertyBindingList& list) = 0;
    // 0 for an index outside the table.
    virtual float GetFloatValue(ParticleSystemBindingTarget& system, int32_t index) = 0;
    // Nothing for an index outside the table.
    virtual void SetFloatValue(ParticleSystemBindingTarget& system, int32_t index, float value) = 0;

protected:
    ~IParticleSystemModulePropertyBindings() = default;
};

// How a row's value is read and written.
enum ParticleBindingKind : uint8_t
{
    kParticleBindingBool,           // "bool": 1 or 0; true beyond ±0.001
    kParticleBindingBoolNonZero,    // "bool": 1 or 0; true for any value but 0
    kParticleBindingBoolAsFloat,    // the same as "float"
    kParticleBindingFloat,
    kParticleBindingCurveScalar,    // a MinMaxCurve's scalar; its forms rebuilt
    kParticleBindingColorComponent, // one float of a colour
    kParticleBindingUnsigned,       // truncated, negative values 0
    kParticleBindingSigned          // truncated
};

// A module's table: the rows' names in index order, each row's kind and
// the field it reaches.
class ParticleModuleBindingTable : public IParticleSystemModulePropertyBindings
{
public:
    void RegisterBindings(ParticleSystemPropertyBindingList& list) override;
    float GetFloatValue(ParticleSystemBindingTarget& system, int32_t index) override;
    void SetFloatValue(ParticleSystemBindingTarget& system, int32_t index, float value) override;

protected:
    ParticleModuleBindingTable(const char* const* names, int32_t count) : m_Names(names), m_Count(count) {}
    ~ParticleModuleBindingTable() = default;

    virtual ParticleBindingKind KindOf(int32_t index) const = 0;
    // A bool, float, MinMaxCurve, uint32_t or int32_t by the row's kind, of
    // the system's modules or main settings.
    virtual void* FieldOf(ParticleSystemBindingTarget& system, int32_t index) = 0;
    // Runs after each write of row index.
    virtual void AfterWrite(ParticleSystemModules&, int32_t) {}

private:
    const char* const* m_Names;
    int32_t m_Count;
};

// The CRC-32 of the name's characters, as a signed value.
int32_t HashParticleBindingName(const char* name);
// Registers the objects' bindings in order and sorts the list by hash.
void BuildParticleSystemPropertyBindingList(IParticleSystemModulePropertyBindings* const* objects, size_t count, ParticleSystemPropertyBindingList& list);
// The entry whose hash equals the name's, or null.
const ParticleSystemPropertyBindingEntry* FindParticleSystemPropertyBinding(const ParticleSystemPropertyBindingList& sorted, const char* name);
// The first entry of the hash, or null.
const ParticleSystemPropertyBindingEntry* FindParticleSystemPropertyBindingByHash(const ParticleSystemPropertyBindingList& sorted, int32_t hash);
