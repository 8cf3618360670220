#pragma once
// The device's motion sensors as the shell samples them once per frame. The
// desktop has none: until a source is installed (the tests' own) there is
// no gyroscope, no device motion and no accelerometer.
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct HostDeviceMotion
{
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
    Quaternionf attitude;
};

class IHostMotionSensors
{
public:
    virtual ~IHostMotionSensors() = default;
    virtual bool IsGyroAvailable() const = 0;
    // False while there is no reading.
    virtual bool ReadGyroRate(Vector3f& rate) const = 0;
    virtual bool ReadDeviceMotion(HostDeviceMotion& motion) const = 0;
};

// Null when the device has no motion sensors (every desktop).
IHostMotionSensors* GetHostMotionSensors();
// Installs (null removes) a source; main thread. Not owned.
void SetHostMotionSensors(IHostMotionSensors* sensors);
