#pragma once
// Where a load operation collects the instance IDs of the objects it loaded,
// for the main thread to integrate later; the load operation implements it.
#include <cstdint>

class InstanceIDSink
{
public:
    // Appends one ID; never fails.
    virtual void Push(int32_t instanceID) = 0;

protected:
    ~InstanceIDSink() = default;
};
