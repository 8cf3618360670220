/*
 * Samples the host's motion sensors into one set of values per frame and collects accelerometer
 * events beside them. The sampling half works on plain statics without a lock, so its calls belong
 * on one thread. The event half is guarded by a mutex, because samples may be pushed from another
 * thread while a frame reads them.
 */
#include "Classes/MotionSensors.h"

#include <mutex>
#include "Platform/Host/MotionSensors.h"

namespace
{
MotionValues s_Values;
IHostMotionSensors* s_Sensors = nullptr;
bool s_GyroscopeEnabled = false;

std::mutex s_AccelerationMutex;
std::vector<AccelerationEvent> s_Events;
Vector3f s_LastAcceleration;
double s_LastAccelerationTime = -1.0;
int32_t s_EventFrame = 0;

// The caller must hold the mutex, which is not recursive. The last sample's time is kept, so the
// next delta still has a base.
void ClearEventsLocked()
{
    s_Events.clear();
    s_LastAcceleration = Vector3f();
}
}

Vector3f RotateToContentOrientation(const Vector3f& v, int32_t orientation)
{
    switch (orientation)
    {
        case 2: return Vector3f(-v.x, -v.y, v.z);
        case 3: return Vector3f(-v.y, v.x, v.z);
        case 4: return Vector3f(v.y, -v.x, v.z);
        default: return v;
    }
}

Quaternionf AttitudeInContentOrientation(const Quaternionf& attitude, int32_t orientation)
{
    // Both quarter turns are about z, like the vector turns, and are applied on the right;
    // swapping the factors would turn about a different frame's axis.
    const float half = 0.70710677f;
    switch (orientation)
    {
        case 2: return attitude * Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
        case 3: return attitude * Quaternionf(0.0f, 0.0f, half, -half);
        case 4: return attitude * Quaternionf(0.0f, 0.0f, -half, -half);
        default: return attitude;
    }
}

void StartMotionSensors(bool gyroscopeEnabled)
{
    s_Sensors = GetHostMotionSensors();
    s_GyroscopeEnabled = gyroscopeEnabled;
}

void StopMotionSensors()
{
    s_Sensors = nullptr;
}

bool IsGyroAvailable()
{
    return s_Sensors != nullptr && s_Sensors->IsGyroAvailable();
}

void SampleMotion(int32_t o)
{
    // Reset first, so a failed read or a missing source leaves zero rates and the identity
    // attitude instead of the previous frame's values.
    s_Values = MotionValues();
    if (s_Sensors == nullptr || !s_GyroscopeEnabled)
        return;
    Vector3f rate;
    if (s_Sensors->ReadGyroRate(rate))
        s_Values.rawRotationRate = RotateToContentOrientation(rate, o);
    HostDeviceMotion motion;
    // Without device motion the raw rate read above still stands, as the two reads succeed or fail
    // on their own.
    if (!s_Sensors->ReadDeviceMotion(motion))
        return;
    s_Values.rotationRate = RotateToContentOrientation(motion.rotationRate, o);
    s_Values.userAcceleration = RotateToContentOrientation(motion.userAcceleration, o);
    s_Values.gravity = RotateToContentOrientation(motion.gravity, o);
    s_Values.attitude = AttitudeInContentOrientation(motion.attitude, o);
}

const MotionValues& GetMotionValues()
{
    return s_Values;
}

void PushAccelerationEvent(const Vector3f& acceleration, double time, int32_t frame)
{
    std::lock_guard<std::mutex> lock(s_AccelerationMutex);
    if (s_EventFrame != frame)
        ClearEventsLocked();
    // Past the limit the event is not listed, but the last acceleration and its time still advance
    // below. The delta is 0 until a sample with a positive time has been recorded.
    if (static_cast<int32_t>(s_Events.size()) < kMaxAccelerationEvents)
        s_Events.push_back(AccelerationEvent{ acceleration, s_LastAccelerationTime > 0.0 ? static_cast<float>(time - s_LastAccelerationTime) : 0.0f });
    s_LastAcceleration = acceleration;
    s_LastAccelerationTime = time;
    s_EventFrame = frame;
}

void ClearAccelerationEvents()
{
    std::lock_guard<std::mutex> lock(s_AccelerationMutex);
    ClearEventsLocked();
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    std::lock_guard<std::mutex> lock(s_AccelerationMutex);
    // Copied while the lock is held, so the caller can walk the list as new samples arrive.
    return s_Events;
}

Vector3f GetLastAcceleration()
{
    std::lock_guard<std::mutex> lock(s_AccelerationMutex);
    return s_LastAcceleration;
}
