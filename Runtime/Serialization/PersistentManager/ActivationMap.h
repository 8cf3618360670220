#pragma once
// The activation map: objects produced for loading, read or not, that are
// not published to the instance-ID map yet, by instance ID.
#include <cstdint>
#include "Runtime/Core/Containers/OpenHashMap.h"

class Object;

struct ActivationEntry
{
    int32_t instanceID;
    Object* object;      // produced, possibly not read yet
    bool dataRead;       // set once the object's data has been read
    bool loadRequested;  // a load of this object has started or been asked for
};

// Keys are persistent instance IDs (positive and even): 0 and 1 never occur.
class ActivationMap : public OpenHashMap<int32_t, ActivationEntry, IntegerKeyHash, IntegerKeyEqual, kMemSerialization>
{
public:
    ActivationMap()
    {
        set_empty_key(0);
        set_deleted_key(1);
    }
};
