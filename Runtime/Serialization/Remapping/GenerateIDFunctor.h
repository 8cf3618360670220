#pragma once
// The functor a reference walk hands every reference to: it returns the
// instance ID to store (the same one when nothing changes).
#include <cstdint>

class GenerateIDFunctor
{
public:
    // metaFlags: the meta flags of the reference's field ORed with those of
    // every enclosing field.
    virtual int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
