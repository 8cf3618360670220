/*
 * Checks the motion and location stores against fixed readings whose turned results are written
 * out by hand for each orientation. A fake host source feeds the motion samples, while
 * acceleration events and location updates are pushed in directly. The stores are process-wide, so
 * the tests clear or reset what they touched to keep one test's readings out of the next.
 */
#include <gtest/gtest.h>
#include <thread>
#include "Classes/LocationService.h"
#include "Classes/MotionSensors.h"
#include "Platform/Host/MotionSensors.h"

namespace
{
// The host's test motion source: fixed readings.
class TestMotionSource : public IHostMotionSensors
{
public:
    bool IsGyroAvailable() const override { return true; }
    // The three components differ in size, so a swapped axis or a lost sign shows in the turned
    // result.
    bool ReadGyroRate(Vector3f& rate) const override { rate = Vector3f(1, 2, 3); return true; }
    bool ReadDeviceMotion(HostDeviceMotion& motion) const override
    {
        motion.rotationRate = Vector3f(1, 0, 5);
        motion.userAcceleration = Vector3f(0, 1, 6);
        motion.gravity = Vector3f(1, 2, -1);
        // Half a turn about x: q * r and r * q differ.
        motion.attitude = Quaternionf(1, 0, 0, 0);
        return true;
    }
};

void ExpectVector(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
}

TEST(MotionSensors, SamplesAreTurnedIntoTheContentOrientation)
{
    struct Case { int32_t orientation; Vector3f raw, rotation, user, gravity; Quaternionf attitude; };
    // Sine and cosine of 45 degrees, the half angle of a quarter turn in a quaternion.
    const float h = 0.70710677f;
    // The attitudes follow from i * k = -j: the half turn about x times (0, 0, 1, 0) gives (0, -1,
    // 0, 0) for orientation 2. With the factors swapped the y component would be +1, so the table
    // also pins the multiplication order. Orientation 0 stands for values outside 1 to 4, which
    // leave the readings as they are.
    const Case cases[] = {
        { 1, { 1, 2, 3 }, { 1, 0, 5 }, { 0, 1, 6 }, { 1, 2, -1 }, { 1, 0, 0, 0 } },
        { 2, { -1, -2, 3 }, { -1, 0, 5 }, { 0, -1, 6 }, { -1, -2, -1 }, { 0, -1, 0, 0 } },
        { 3, { -2, 1, 3 }, { 0, 1, 5 }, { -1, 0, 6 }, { -2, 1, -1 }, { -h, -h, 0, 0 } },
        { 4, { 2, -1, 3 }, { 0, -1, 5 }, { 1, 0, 6 }, { 2, -1, -1 }, { -h, h, 0, 0 } },
        { 0, { 1, 2, 3 }, { 1, 0, 5 }, { 0, 1, 6 }, { 1, 2, -1 }, { 1, 0, 0, 0 } },
    };
    TestMotionSource source;
    // The source has to be set before the start call, which fetches the host's pointer once and
    // keeps it.
    SetHostMotionSensors(&source);
    StartMotionSensors(true);
    EXPECT_TRUE(IsGyroAvailable());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        SampleMotion(c.orientation);
        const MotionValues& values = GetMotionValues();
        ExpectVector(c.raw, values.rawRotationRate, "raw rotation rate");
        ExpectVector(c.rotation, values.rotationRate, "rotation rate");
        ExpectVector(c.user, values.userAcceleration, "user acceleration");
        ExpectVector(c.gravity, values.gravity, "gravity");
        EXPECT_FLOAT_EQ(c.attitude.x, values.attitude.x);
        EXPECT_FLOAT_EQ(c.attitude.y, values.attitude.y);
        EXPECT_FLOAT_EQ(c.attitude.z, values.attitude.z);
        EXPECT_FLOAT_EQ(c.attitude.w, values.attitude.w);
    }
    // With the gyroscope switched off nothing is sampled.
    StartMotionSensors(false);
    // Sampling resets the values before it looks at the switch, so the readings of the last case
    // must be gone rather than linger.
    SampleMotion(1);
    ExpectVector(Vector3f(), GetMotionValues().rawRotationRate, "switched off");
    // The source lives on this test's stack, so both the module's pointer and the host's are
    // dropped before it goes out of scope.
    StopMotionSensors();
    SetHostMotionSensors(nullptr);
}

TEST(MotionSensors, WithoutSensorsTheStoresKeepTheirStartValues)
{
    SetHostMotionSensors(nullptr);
    // The gyroscope switch is on here, which leaves the absent source as the sole reason that
    // nothing is sampled.
    StartMotionSensors(true);
    EXPECT_FALSE(IsGyroAvailable());
    SampleMotion(3);
    ExpectVector(Vector3f(), GetMotionValues().gravity, "gravity");
    EXPECT_FLOAT_EQ(1.0f, GetMotionValues().attitude.w);
    StopMotionSensors();
}

TEST(MotionSensors, AccelerationEventsHoldOneFrameAndAtMost120)
{
    ClearAccelerationEvents();
    PushAccelerationEvent(Vector3f(1, 0, 0), 10.0, 1);
    PushAccelerationEvent(Vector3f(0, 1, 0), 10.25, 1);
    // A copy of the list, so the pushes that follow do not change it. The first event's delta is
    // not checked because it depends on whether an earlier sample left its time behind.
    std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_FLOAT_EQ(0.25f, events[1].deltaTime);
    // A new frame's first sample clears the earlier frame's events.
    PushAccelerationEvent(Vector3f(0, 0, 1), 10.5, 2);
    ASSERT_EQ(1u, GetAccelerationEvents().size());
    // Clearing a frame's events keeps the time of the last sample, so the delta spans the frame
    // change: 10.5 - 10.25 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, GetAccelerationEvents()[0].deltaTime);
    // Samples from another thread, beyond the limit: not listed, but the last
    // acceleration follows them.
    std::thread sampler([] {
        // Frame 2 already holds one event, so 119 of these 200 are listed and the other 81 are
        // dropped. The last one pushed carries x = 199.
        for (int i = 0; i < 200; ++i)
            PushAccelerationEvent(Vector3f(float(i), 0, 0), 11.0 + i, 2);
    });
    sampler.join();
    EXPECT_EQ(static_cast<size_t>(kMaxAccelerationEvents), GetAccelerationEvents().size());
    EXPECT_FLOAT_EQ(199.0f, GetLastAcceleration().x);
    ClearAccelerationEvents();
    EXPECT_TRUE(GetAccelerationEvents().empty());
    EXPECT_FLOAT_EQ(0.0f, GetLastAcceleration().x);
}

TEST(LocationService, HeadingsAndLocationsAreRecordedAndTurnedIntoTheContentOrientation)
{
    struct Case { int32_t orientation; float heading; float expected; Vector3f raw; };
    // In the last row 359.5 + 360 = 719.5 wraps back to 359.5, so a heading just below the full
    // circle survives unturned.
    const Case cases[] = {
        { 1, 10.0f, 10.0f, { 1, 2, 3 } },
        { 2, 10.0f, 190.0f, { -1, -2, 3 } },
        { 3, 10.0f, 100.0f, { -2, 1, 3 } },
        { 4, 10.0f, 280.0f, { 2, -1, 3 } },
        { 4, 100.0f, 10.0f, { 2, -1, 3 } },
        { 0, 359.5f, 359.5f, { 1, 2, 3 } },
    };
    // A reference to the live record, so the checks below see each update without fetching it
    // again. The start values hold if no earlier test left its changes behind.
    LocationServiceState& state = GetLocationServiceState();
    EXPECT_EQ(kLocationServiceStopped, state.headingStatus);
    EXPECT_FLOAT_EQ(500.0f, state.distanceFilter);
    EXPECT_FALSE(IsHeadingAvailable());
    EXPECT_FALSE(LocationManagerShouldDisplayHeadingCalibration());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        LastHeading heading;
        heading.magneticHeading = c.heading;
        // One degree apart from the magnetic heading, so that mixing up the two fields would fail.
        heading.trueHeading = c.heading + 1.0f;
        heading.raw = Vector3f(1, 2, 3);
        heading.timestamp = 5.0;
        LocationManagerDidUpdateHeading(heading, c.orientation);
        EXPECT_EQ(kLocationServiceRunning, state.headingStatus);
        EXPECT_FLOAT_EQ(c.expected, state.heading.magneticHeading);
        EXPECT_FLOAT_EQ(HeadingInContentOrientation(c.heading + 1.0f, c.orientation), state.heading.trueHeading);
        ExpectVector(c.raw, state.heading.raw, "raw field");
    }
    LastLocation readings[2];
    readings[0].latitude = 1.0f;
    readings[1].latitude = 2.0f;
    // A count of zero with a valid pointer must change nothing. The location status is still
    // stopped although headings have arrived, which shows that the two statuses move separately.
    LocationManagerDidUpdateLocations(readings, 0);
    EXPECT_EQ(kLocationServiceStopped, state.locationStatus);
    LocationManagerDidUpdateLocations(readings, 2);
    EXPECT_EQ(kLocationServiceRunning, state.locationStatus);
    EXPECT_FLOAT_EQ(2.0f, state.location.latitude);
    LocationManagerDidFail();
    EXPECT_EQ(kLocationServiceFailed, state.locationStatus);
    EXPECT_EQ(kLocationServiceFailed, state.headingStatus);
    // Puts the start values back, since the record outlives the test.
    state = LocationServiceState();
}
}
