#pragma once
// The location-service records: the last location and compass heading the
// location manager's delegate reported, and their status. Nothing in this
// system starts the service, so the stores keep their start values; the
// delegate's methods are plain functions. The desktop has no compass.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"

// 0 at start, 2 after an update arrived, 3 after an error.
enum LocationServiceStatus : int32_t
{
    kLocationServiceStopped = 0,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3
};

struct LastLocation
{
    // Seconds since 1970.
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

struct LastHeading
{
    // Degrees.
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    Vector3f raw;
    double timestamp = 0.0;
};

struct LocationServiceState
{
    int32_t locationStatus = kLocationServiceStopped;
    int32_t headingStatus = kLocationServiceStopped;
    // Metres: the kilometre accuracy at start.
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
    LastLocation location;
    LastHeading heading;
};

LocationServiceState& GetLocationServiceState();
// Whether the device has a compass: never on the desktop.
bool IsHeadingAvailable();

// The delegate's methods. A location update keeps the last of count
// readings (an empty update changes nothing); a heading is turned into the
// content orientation.
void LocationManagerDidUpdateLocations(const LastLocation* locations, int32_t count);
void LocationManagerDidUpdateHeading(const LastHeading& heading, int32_t contentOrientation);
bool LocationManagerShouldDisplayHeadingCalibration();
void LocationManagerDidFail();

// fmod(h + 360 + d, 360) with d = -180 for orientation 2, -270 for 3, -90
// for 4, else 0.
float HeadingInContentOrientation(float heading, int32_t contentOrientation);
