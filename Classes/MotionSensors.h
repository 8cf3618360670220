#pragma once
// The motion values the engine keeps: the host's gyroscope and device motion
// sampled once per frame and rotated into the content orientation, and the
// accelerometer's events of the current frame. Without motion sensors (the
// desktop) the values keep their start: zero rates and the identity
// attitude, and the gyroscope is not available.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct MotionValues
{
    Vector3f rawRotationRate;
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
    Quaternionf attitude;
};

struct AccelerationEvent
{
    Vector3f acceleration;
    float deltaTime;
};

// At most this many accelerometer events are listed per frame.
constexpr int32_t kMaxAccelerationEvents = 120;

// x and y turned into content orientation o (1-4; z unchanged): 2 gives
// (-x, -y), 3 (-y, x), 4 (y, -x), others leave them.
Vector3f RotateToContentOrientation(const Vector3f& value, int32_t orientation);
// The device attitude times the orientation's quaternion for 2, 3 and 4.
Quaternionf AttitudeInContentOrientation(const Quaternionf& attitude, int32_t orientation);

// Takes the host's sensors once graphics have started (the gyroscope switch
// decides whether gyroscope and device motion are sampled).
void StartMotionSensors(bool gyroscopeEnabled);
void StopMotionSensors();
bool IsGyroAvailable();
// Once per frame, with the content orientation.
void SampleMotion(int32_t contentOrientation);
const MotionValues& GetMotionValues();

// An accelerometer sample (any thread); the first of a new frame clears the
// previous frame's events.
void PushAccelerationEvent(const Vector3f& acceleration, double time, int32_t frame);
void ClearAccelerationEvents();
std::vector<AccelerationEvent> GetAccelerationEvents();
Vector3f GetLastAcceleration();
