#pragma once
// How other systems read transforms in bulk: the hierarchy a transform lives
// in and its node there.
#include <cstdint>

struct TransformHierarchy;

struct TransformAccess
{
    TransformHierarchy* hierarchy;
    int32_t index;
};
