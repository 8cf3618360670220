/*
 * Keeps the installed sensor source as a plain pointer, null at start.
 */
#include "Platform/Host/MotionSensors.h"

static IHostMotionSensors* s_Sensors = nullptr;

IHostMotionSensors* GetHostMotionSensors()
{
    return s_Sensors;
}

void SetHostMotionSensors(IHostMotionSensors* sensors)
{
    s_Sensors = sensors;
}
