/*
 * Keeps one process-wide record of the last location and heading, which the delegate functions
 * overwrite in place. An update marks its own status as running, while a failure marks both as
 * failed and leaves the last readings as they were. Headings are turned before they are stored, so
 * readers of the state need not know the orientation.
 */
#include "Classes/LocationService.h"

#include <cmath>
#include "Classes/MotionSensors.h"

LocationServiceState& GetLocationServiceState()
{
    static LocationServiceState s_State;
    return s_State;
}

bool IsHeadingAvailable()
{
    return false;
}

void LocationManagerDidUpdateLocations(const LastLocation* locations, int32_t count)
{
    if (locations == nullptr || count <= 0)
        return;
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = kLocationServiceRunning;
    state.location = locations[count - 1];
}

void LocationManagerDidUpdateHeading(const LastHeading& heading, int32_t o)
{
    LocationServiceState& state = GetLocationServiceState();
    state.headingStatus = kLocationServiceRunning;
    state.heading.magneticHeading = HeadingInContentOrientation(heading.magneticHeading, o);
    state.heading.trueHeading = HeadingInContentOrientation(heading.trueHeading, o);
    state.heading.raw = RotateToContentOrientation(heading.raw, o);
    state.heading.timestamp = heading.timestamp;
}

bool LocationManagerShouldDisplayHeadingCalibration()
{
    return false;
}

void LocationManagerDidFail()
{
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = kLocationServiceFailed;
    state.headingStatus = kLocationServiceFailed;
}

float HeadingInContentOrientation(float heading, int32_t o)
{
    const float d = o == 2 ? -180.0f : o == 3 ? -270.0f : o == 4 ? -90.0f : 0.0f;
    // Adding 360 first keeps the dividend positive for compass headings, since fmod takes its
    // sign: 10 in orientation 3 gives 10 + 360 - 270 = 100.
    return std::fmod(heading + 360.0f + d, 360.0f);
}
