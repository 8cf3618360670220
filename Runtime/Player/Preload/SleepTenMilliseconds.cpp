/*
 * Hands a fixed delay to Thread::Sleep in seconds, 0.01 being ten milliseconds.
 */
#include "Runtime/Player/Preload/SleepTenMilliseconds.h"
#include "Runtime/Core/Threads/Thread.h"

void SleepTenMilliseconds()
{
    Thread::Sleep(0.01);
}
