#pragma once
// Chooses, per camera, which level of detail of every LOD group is drawn and
// how far a cross-fade between two levels has gone. Each camera keeps a
// record of its groups' masks and fades between frames (animated
// transitions depend on the last frame's mask); records of cameras not
// culled for the fade duration are dropped. Entry 0 is reserved: a renderer
// in no group. Main thread.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Modules/LODGroupManager.h"

class Camera;
struct LODParameters;

enum { kMaximumLODLevels = 8 };

struct LODGroupEntry
{
    Vector3f referencePoint;
    // Lower bound of level 0 for the percentage fade.
    float baseSwitchValue;
    // The group is culled at or above this metric.
    float cullValue;
    int32_t lodCount;
    // Level i is drawn below switchValues[i] (ascending).
    float switchValues[kMaximumLODLevels];
    // Per level, as float bits: a positive cross-fade width, -0.0 for a
    // percentage fade, 0x80000001 / 0x80000003 for an animated cross-fade
    // (the 0x2 bit picks the variant); anything else no fade.
    uint32_t fadeParameters[kMaximumLODLevels];
    // Non-zero: used as the mask as it is.
    int32_t forcedMask;
};

// One camera's masks and fades, one per group.
struct LODMaskResult
{
    const uint8_t* masks;
    const float* fades;
    int32_t count;
};

class LODGroupManager : public ILODGroupManager
{
public:
    enum : uint32_t
    {
        kFadePercentage = 0x80000000u,
        kFadeAnimated = 0x80000001u,
        kFadeAnimatedVariantBit = 0x2u
    };

    LODGroupManager();
    ~LODGroupManager() override;
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    void SetLODBias(float bias) override { m_LODBias = bias; }
    void SetMaximumLODLevel(int32_t level) override { m_MaximumLODLevel = level; }
    float GetLODBias() const { return m_LODBias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    float GetFadeDuration() const { return m_FadeDuration; }

    // Filled by the LOD group component; camera records keep the group
    // count they were made with.
    dynamic_array<LODGroupEntry>& GetGroups() { return m_Groups; }

    // The camera's record, made when missing; recomputed when more than
    // 1 ms has passed since its last update (now: seconds since start-up).
    LODMaskResult CalculateLODMasks(const LODParameters& parameters, const Camera* camera, float deltaTime, double now);
    void RemoveCamera(const Camera* camera);
    // Drops the records last updated more than the fade duration ago.
    void GarbageCollectCameraRecords(double now);
    size_t GetCameraRecordCount() const { return m_CameraRecords.size(); }

    // The managers a camera culls with: this one in slot 0.
    static void GetManagersForCamera(const Camera* camera, dynamic_array<LODGroupManager*>& managers);
    // The fade value of a renderer's node from its LOD mask and its
    // group's mask and fade.
    static float ComputeLODFade(uint32_t rendererMask, uint32_t groupMask, float groupFade);

private:
    struct CameraRecord;

    void Recompute(CameraRecord& record, const LODParameters& parameters, float deltaTime) const;
    void SelectLOD(const LODGroupEntry& group, float metric, uint32_t firstMask, float step, uint8_t& mask, float& fade) const;

    dynamic_array<LODGroupEntry> m_Groups;
    dynamic_array<CameraRecord*> m_CameraRecords;
    float m_LODBias;
    int32_t m_MaximumLODLevel;
    float m_FadeDuration;
};

// The program's one manager (null outside start-up and shut-down), also
// installed as the quality settings' ILODGroupManager.
LODGroupManager* GetLODGroupManagerInstance();
void CreateLODGroupManager();
void DestroyLODGroupManager();
