#pragma once
// The tree-wind manager: the wind objects of trees and the local winds of
// tree groups, each given the wind of the zones at the frame's step. No
// tree class exists in this system, so its lists stay empty in the player;
// code that has wind objects adds them here.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

class MemoryPool;

// A wind object: the direction and strength it was last given and the time
// it advanced to; these are what it writes into the shader inputs.
struct TreeWind
{
    Vector3f direction = Vector3f(0.0f, 0.0f, 1.0f);
    float strength = 0.0f;
    float time = 0.0f;
};

// A wind object of a group of trees, with the group's bounds: spherical
// zones reaching the box add to its wind.
struct LocalTreeWind
{
    TreeWind wind;
    AABB bounds;
    bool updatePending = false;
};

// The shader inputs of a wind object (null: zeros) after the sheet is
// cleared with its memory kept. The full set: "_WindEnabled" (a float),
// then the 15 vectors "_ST_WindVector" to "_ST_WindFrondRipple"; the
// reduced one: "_WindEnabled", "_ST_WindVector", "_ST_WindGlobal" and
// "_ST_WindBranchAdherences". A wind writes enabled 1, its direction with
// the strength as the wind vector and its time as the global vector's x.
void FillWindProperties(const TreeWind* wind, ShaderPropertySheet& sheet, bool fullSet);

class TreeWindManager
{
public:
    enum : uint32_t { kLocalWindElementSize = 1904, kLocalWindBlockSize = 38080 };

    TreeWindManager();
    ~TreeWindManager();
    TreeWindManager(const TreeWindManager&) = delete;
    TreeWindManager& operator=(const TreeWindManager&) = delete;

    // The frame's step at time t: the global wind is the sum of the
    // directional zones' forward axes times their strength; each wind
    // object and local wind marked for update takes that wind (local winds
    // plus the spherical zones reaching their box) and advances to t, the
    // others only take the time.
    void Update(float t);
    const Vector3f& GetGlobalWind() const { return m_GlobalWind; }
    float GetLastStepTime() const { return m_LastStepTime; }

    void AddWind(TreeWind* wind);
    void RemoveWind(TreeWind* wind);
    // The wind object takes the wind at the next step.
    void MarkForUpdate(TreeWind* wind);
    size_t GetWindCount() const { return m_Winds.size(); }

    // From the manager's pool; null when it has no room.
    LocalTreeWind* CreateLocalWind(const AABB& bounds);
    void DestroyLocalWind(LocalTreeWind* localWind);

    // The manager's two property sets, zero-filled when it was made.
    const ShaderPropertySheet& GetWindProperties(bool fullSet) const { return fullSet ? m_FullProperties : m_ReducedProperties; }

private:
    struct WindEntry
    {
        TreeWind* wind;
        bool updatePending;
    };

    dynamic_array<WindEntry> m_Winds;
    dynamic_array<LocalTreeWind*> m_LocalWinds;
    MemoryPool* m_LocalWindPool;
    ShaderPropertySheet m_FullProperties;
    ShaderPropertySheet m_ReducedProperties;
    Vector3f m_GlobalWind;
    float m_GlobalWindTime;
    float m_LastStepTime;
};

// The process-wide manager (label Terrain) from its start callback (order 1)
// to shut-down; null outside.
TreeWindManager* GetTreeWindManager();

// The terrain's quad-tree node pool (label Terrain) from its start callback
// (order -1) to shut-down; nothing of this system takes elements from it.
MemoryPool* GetQuadTreeNodeRendererPool();

// The player-loop step: the manager's Update with the time manager's time.
void PlayerLoopSpeedTreeWindUpdate();

// The module's registration: its shader names queued, the quad-tree pool
// (order -1), the manager with its step (order 1) and the wind-zone list.
void RegisterTreeWindModule();
