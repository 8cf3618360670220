#pragma once
// TimeManager: the game clock. Once per frame it advances the frame clock
// from the platform clock, scaled and clamped; inside the frame the player
// loop asks it for fixed steps and, while one is due, the fixed clock is the
// active clock. Everything that asks for "the current time" or "the delta
// time" reads the active clock.
#include <cstdint>
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

// The manager table slot of the time manager.
enum : int32_t { kTimeManagerSlot = 7 };

// One clock.
struct TimeHolder
{
    double curFrameTime;
    double lastFrameTime;
    // Time of the current step without the time scale.
    double unscaledTime;
    // curFrameTime - lastFrameTime; for the fixed clock, the fixed timestep.
    float deltaTime;
    float unscaledDeltaTime;
    float smoothDeltaTime;
    // Weight of the smoothing filter, grows towards 1.
    float smoothingWeight;
    float invDeltaTime;
};

// 1/d when d > 0.00001, else 1.
float CalcInvDeltaTime(float d);

class TimeManager : public GlobalGameManager
{
public:
    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Fixed timestep 0.02, time scale 1, maximum allowed timestep 1/3,
    // maximum particle timestep 0.03.
    void Reset() override;
    // Fixed timestep clamped to [0.0001, 10]; both maxima raised to it.
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // The first step of every frame.
    virtual void Update();
    // The player loop's fixed-step condition: true while one more fixed step
    // is due, with the fixed clock made active; false restores the frame
    // clock.
    bool StepFixedTime();
    // The same test without side effects.
    bool IsFixedStepDue() const;
    // Back to time 0; the first frame after it does not advance time.
    void ResetTime(bool playing);
    // The next frame advances by 0.02 s (scaled) whatever real time passed.
    void OnPauseChanged();
    // A loaded scene has been integrated.
    void OnSceneLoaded();
    // Refuses values outside [0, 100] (and NaN) with an error.
    void SetTimeScale(float scale);

    // Readers of the active clock.
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    double GetUnscaledTime() const { return m_ActiveTime.unscaledTime; }
    float GetUnscaledDeltaTime() const { return m_ActiveTime.unscaledDeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    // The current times of the fixed and the frame clock.
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    double GetFrameTime() const { return m_DynamicTime.curFrameTime; }
    // The setting "Fixed Timestep".
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    // Time since the last scene finished loading.
    double GetTimeSinceSceneLoad() const { return m_ActiveTime.curFrameTime + m_LevelLoadOffset; }
    // Platform clock minus its value at the last reset.
    double GetRealtimeSinceStartup() const;

    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    float GetMaximumParticleTimestep() const { return m_MaximumParticleTimestep; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsInsideFixedStep() const { return m_InsideFixedStep; }

    // "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale",
    // "Maximum Particle Timestep".
    DECLARE_OBJECT_SERIALIZE()

private:
    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrame;
    int32_t m_FrameCount;
    int32_t m_RenderFrameCount;
    // Platform-clock value at which scaled time would be 0.
    double m_ZeroTime;
    // Platform-clock value at the last reset.
    double m_RealZeroTime;
    // Minus the frame time when the last scene finished loading.
    double m_LevelLoadOffset;
    bool m_InsideFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
    float m_MaximumParticleTimestep;
};

// The manager of slot 7; null when none exists. Inline: per-point callers
// (a trail stamps each point it adds) read it without a call.
inline TimeManager* GetTimeManager() { return static_cast<TimeManager*>(GetGlobalManager(kTimeManagerSlot)); }

// Attaches the class's factory; the player's class registration calls it.
void RegisterTimeManagerClass();
