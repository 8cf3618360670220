#pragma once
// A 128-bit identifier as four 32-bit words (build and product identifiers);
// all zero when default-constructed.
#include <cstdint>

struct GUID
{
    uint32_t data[4] = { 0, 0, 0, 0 };

    friend bool operator==(const GUID&, const GUID&) = default;
};
