#pragma once
// Test support: the active colour space answered for the length of a scope.
#include "Runtime/Core/Math/ColorUtility.h"

class ScopedActiveColorSpace
{
public:
    explicit ScopedActiveColorSpace(int32_t space)
    {
        s_Space = space;
        SetActiveColorSpaceProvider([] { return s_Space; });
    }
    ~ScopedActiveColorSpace() { SetActiveColorSpaceProvider(nullptr); }
    ScopedActiveColorSpace(const ScopedActiveColorSpace&) = delete;
    ScopedActiveColorSpace& operator=(const ScopedActiveColorSpace&) = delete;

private:
    static inline int32_t s_Space = kGammaColorSpace;
};
