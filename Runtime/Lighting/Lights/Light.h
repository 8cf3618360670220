#pragma once
// Light (class 108): makes its game object emit light. All settings live in
// a reference-counted SharedLightData that render jobs may hold while the
// main thread edits the light: every change first makes the record private,
// then recomputes the derived data. While enabled on an active game object
// the light sits in the global light list and keeps its halo and lens-flare
// entries up to date.
#include <cstdint>
#include "Runtime/Lighting/Lights/LightList.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

struct Flare;

// The lens-flare asset a light names. No asset class holds a flare yet, so
// a light's reference resolves only to objects that carry one.
struct FlareClass
{
    static const TypeRecord* GetStaticTypeRecord();
};

// What an object a light's flare reference names offers.
class FlareCarrier
{
public:
    virtual const Flare* GetFlare() const = 0;

protected:
    ~FlareCarrier() {}
};

class Light : public Behaviour
{
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Version 8 with the upgrades of older data in the safe reader.
    DECLARE_OBJECT_SERIALIZE()

    const SharedLightData& GetLightData() const { return *m_LightData; }
    // A reference for a consumer that keeps the record; it releases it
    // with ReleaseSharedLightData.
    SharedLightData* AcquireLightData() const;
    // The record made private for a writer; RefreshLightData after writing.
    SharedLightData& GetWritableLightData();

    int32_t GetType() const { return m_LightData->m_Type; }
    float GetIntensity() const { return m_LightData->m_Intensity; }
    float GetRange() const { return m_LightData->m_Range; }
    const ColorRGBAf& GetColor() const { return m_LightData->m_Color; }
    PPtr<FlareClass> GetFlare() const { return m_Flare; }
    uint32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

    // An area light's bake setting becomes 2.
    void SetType(int32_t type);
    void SetColor(const ColorRGBAf& color);
    // Negative values store 0.
    void SetIntensity(float intensity);
    // Values not above 0 store 0.
    void SetRange(float range);
    void SetFlare(PPtr<FlareClass> flare);

    // Unshares, then has-cookie and the precalculation, then halo and flare.
    void RefreshLightData();
    void UnshareLightData();
    void UpdateHalo();
    void UpdateFlare();
    // Registered lights only: new matrices and a refresh.
    void OnTransformChanged();

    static void InitializeClass();
    static void CleanupClass();

private:
    void CopyTransformMatrices();
    bool IsEnabledOnActiveObject() const;
    // The GI record's colour, in gamma space.
    ColorRGBAf GetGammaLightColor() const;

    LightListNode m_ListNode;
    SharedLightData* m_LightData;
    PPtr<FlareClass> m_Flare;
    uint32_t m_HaloHandle;
    int32_t m_FlareHandle;
};

void RegisterLightClass();
