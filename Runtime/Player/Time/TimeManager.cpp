/*
 * Update moves the frame clock and StepFixedTime lets the fixed clock catch up with it in equal
 * steps; both publish their result by copying a whole clock into m_ActiveTime. The loop has to
 * call Update first and then StepFixedTime until it returns false, because that last call puts the
 * frame clock back. Flags raised by resets, pauses and scene loads make the next Update hold time
 * or take a set step instead of measuring. Loaded settings pass through CheckConsistency for their
 * bounds and AwakeAfterLoad for the values derived from them.
 */
#include "Runtime/Player/Time/TimeManager.h"

#include <cmath>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

static const float kDefaultFixedTimestep = 0.02f;
static const float kDefaultTimeScale = 1.0f;
// The float nearest to 1/3.
static const float kDefaultMaximumTimestep = 0.33333334f;
static const float kDefaultMaximumParticleTimestep = 0.03f;
static const float kMinimumFixedTimestep = 0.0001f;
static const float kMaximumFixedTimestep = 10.0f;
static const float kMaximumTimeScale = 100.0f;
// What a frame after a pause (or a reset) advances, before scaling.
static const float kFrameAfterPauseStep = 0.02f;
// The least a frame advances, before scaling.
static const float kMinimumFrameStep = 0.00001f;

float CalcInvDeltaTime(float d)
{
    // A stopped clock has a delta of 0, so the limit yields 1 there instead of dividing by zero.
    return d > 0.00001f ? 1.0f / d : 1.0f;
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_FixedTime()
    , m_DynamicTime()
    , m_ActiveTime()
    , m_InsideFixedStep(false)
    , m_TimeScale(kDefaultTimeScale)
    , m_MaximumTimestep(kDefaultMaximumTimestep)
    , m_MaximumParticleTimestep(kDefaultMaximumParticleTimestep)
{
    // Must precede ResetTime, which divides by the fixed timestep; the member list has just set it
    // to 0.
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    ResetTime(IsGameWorldRunning());
}

const TypeRecord* TimeManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* TimeManager::GetStaticTypeRecord()
{
    return &TypeRecords::TimeManager;
}

// Restores the settings only: the clocks run on, and the fixed clock's inverse keeps its old value
// until AwakeAfterLoad or ResetTime derives it again.
void TimeManager::Reset()
{
    GlobalGameManager::Reset();
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_TimeScale = kDefaultTimeScale;
    m_MaximumTimestep = kDefaultMaximumTimestep;
    m_MaximumParticleTimestep = kDefaultMaximumParticleTimestep;
}

// Written so that NaN from the data fails every test and takes the bound.
void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Bounded before the maxima, since they are compared with the result: a stored 20 becomes 10,
    // and a maximum of 0.33 then rises to 10.
    float& fixedTimestep = m_FixedTime.deltaTime;
    if (!(fixedTimestep >= kMinimumFixedTimestep))
        fixedTimestep = kMinimumFixedTimestep;
    else if (fixedTimestep > kMaximumFixedTimestep)
        fixedTimestep = kMaximumFixedTimestep;
    if (!(m_MaximumTimestep >= fixedTimestep))
        m_MaximumTimestep = fixedTimestep;
    if (!(m_MaximumParticleTimestep >= fixedTimestep))
        m_MaximumParticleTimestep = fixedTimestep;
}

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // The constructor derived these from the default timestep, so a loaded one needs them again.
    // The division relies on a timestep above 0.
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::ResetTime(bool playing)
{
    m_DynamicTime.curFrameTime = 0.0;
    m_DynamicTime.lastFrameTime = 0.0;
    m_DynamicTime.unscaledTime = 0.0;
    m_DynamicTime.deltaTime = playing ? kDefaultFixedTimestep : 0.0f;
    m_DynamicTime.unscaledDeltaTime = m_DynamicTime.deltaTime;
    m_DynamicTime.invDeltaTime = playing ? 1.0f / kDefaultFixedTimestep : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.curFrameTime = 0.0;
    m_FixedTime.lastFrameTime = 0.0;
    m_FixedTime.unscaledTime = 0.0;
    m_FixedTime.unscaledDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrame = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrame = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_ZeroTime = GetTimeSinceStartup();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    const double now = GetTimeSinceStartup();
    const double unscaledTime = now - m_RealZeroTime;
    // Taken before the first-frame return, so unscaled time also covers frames in which scaled
    // time is held.
    m_DynamicTime.unscaledDeltaTime = float(unscaledTime - m_DynamicTime.unscaledTime);
    m_DynamicTime.unscaledTime = unscaledTime;
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }

    const double cur = m_DynamicTime.curFrameTime;
    double next;
    if (m_FirstFrameAfterPause)
        next = cur + double(m_TimeScale * kFrameAfterPauseStep);
    else
    {
        // m_ZeroTime was set to the last advancing frame's platform time minus its scaled time, so
        // this is the real time since then. With that frame at 10 s, scaled time 4 and zero 6, a
        // frame at 10.02 gives 4.02 - 4 = 0.02.
        const double real = (now - m_ZeroTime) - cur;
        if (real > m_MaximumTimestep)
            next = cur + double(m_TimeScale * m_MaximumTimestep);
        else if (real < kMinimumFrameStep)
            next = cur + double(m_TimeScale * kMinimumFrameStep);
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            next = now - m_ZeroTime;
        else
            next = cur + double(float(real) * m_TimeScale);
    }

    const float delta = float(next - cur);
    m_DynamicTime.invDeltaTime = CalcInvDeltaTime(delta);
    // From 0 the weight goes 0.2, 0.36, 0.488 and on towards 1, so k goes 1, 0.56, 0.41 and on
    // towards 0.2. The first frame after a restart is thus taken whole, with nothing of the old
    // average.
    m_DynamicTime.smoothingWeight = m_DynamicTime.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / m_DynamicTime.smoothingWeight;
    m_DynamicTime.lastFrameTime = cur;
    m_DynamicTime.curFrameTime = next;
    m_DynamicTime.deltaTime = delta;
    m_DynamicTime.smoothDeltaTime = delta * k + m_DynamicTime.smoothDeltaTime * (1.0f - k);
    m_ActiveTime = m_DynamicTime;
    // Time runs on from here whatever was clamped or skipped.
    m_ZeroTime = now - next;
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        // The next frame's smoothing starts afresh.
        m_DynamicTime.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    // With the frame clock at 0.05, the fixed clock at 0 and a step of 0.02, calls grant 0.02 and
    // 0.04, then refuse 0.06.
    const double next = m_FixedTime.curFrameTime + double(m_FixedTime.deltaTime);
    const bool due = next <= m_DynamicTime.curFrameTime;
    if (!due && !m_FirstFixedFrame)
    {
        m_ActiveTime = m_DynamicTime;
        m_InsideFixedStep = false;
        return false;
    }
    m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
    // The first fixed step after a reset runs without advancing the clock.
    if (due && !m_FirstFixedFrame)
    {
        m_FixedTime.curFrameTime = next;
        // Scale 0 would divide by zero, so the unscaled values stay as they were.
        if (m_TimeScale != 0.0f)
        {
            // Walks back from the frame's unscaled time by the scaled gap turned into real time:
            // unscaled 2.0, frame 1.0, next 0.98 and scale 0.5 give 2.0 - 0.04 = 1.96.
            const double unscaled = m_DynamicTime.unscaledTime + (next - m_DynamicTime.curFrameTime) / m_TimeScale;
            m_FixedTime.unscaledDeltaTime = float(unscaled - m_FixedTime.unscaledTime);
            m_FixedTime.unscaledTime = unscaled;
        }
    }
    m_ActiveTime = m_FixedTime;
    m_InsideFixedStep = true;
    m_FirstFixedFrame = false;
    return true;
}

bool TimeManager::IsFixedStepDue() const
{
    return m_FixedTime.curFrameTime + double(m_FixedTime.deltaTime) <= m_DynamicTime.curFrameTime || m_FirstFixedFrame;
}

void TimeManager::OnPauseChanged()
{
    // Only scaled time is affected; the next unscaled delta still spans the whole pause.
    m_FirstFrameAfterPause = true;
}

void TimeManager::OnSceneLoaded()
{
    // Added to the current time, this gives 0 now: loading at 12.5 stores -12.5.
    m_LevelLoadOffset = -m_DynamicTime.curFrameTime;
    // Both flags are needed: the first holds scaled time for one frame, the second replaces the
    // measured time of the frame after it, so the load's duration does not enter the game clock.
    m_FirstFrame = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // Written so that NaN is refused too: it would make every later time NaN.
    if (!(scale >= 0.0f && scale <= kMaximumTimeScale))
    {
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
        return;
    }
    m_TimeScale = scale;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetTimeSinceStartup() - m_RealZeroTime;
}

// The order of these calls is the order of the stored floats, and the names are what the type tree
// records, so changing either changes the data format.
template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
    transfer.Transfer(m_MaximumParticleTimestep, "Maximum Particle Timestep");
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

void RegisterTimeManagerClass()
{
    SetClassFactory(TypeRecords::TimeManager, &ObjectFactoryOf<TimeManager>, sizeof(TimeManager));
}
