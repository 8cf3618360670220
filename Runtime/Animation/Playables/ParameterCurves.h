#pragma once
// Controller parameters that the clips animate: a float curve on the
// Animator whose attribute is a parameter's id drives that parameter. The
// curve map holds, per parameter value in the parameter layout's order, the
// entry of the pose layout that carries the animated float (-1 for a
// parameter no curve drives); the exchanges copy the mapped values between
// the parameters and a pose's values, converting to the parameter's type
// (an int rounds to nearest, a bool or trigger is set by any non-zero
// value).
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

struct GenericBinding;

namespace motus
{
struct ValueArray;
struct ValueArrayConstant;
}

// Null when the allocator fails or there are no parameters.
int32_t* CreateParameterCurveMap(const motus::ValueArrayConstant& parameters, const motus::ValueArrayConstant& layout, const GenericBinding* floatBindings,
    uint32_t floatBindingCount, motus::memory::Allocator& allocator);
// Null is ignored; the pointer is cleared.
void DestroyParameterCurveMap(int32_t*& map, motus::memory::Allocator& allocator);
// Whether the parameter value at index is mapped.
bool IsParameterMapped(const int32_t* map, const motus::ValueArrayConstant& parameters, uint32_t index);

void WriteParametersToValues(const motus::ValueArrayConstant& parameters, const motus::ValueArray& parameterValues, const motus::ValueArrayConstant& layout,
    motus::ValueArray& values, const int32_t* map);
void ReadParametersFromValues(const motus::ValueArrayConstant& layout, const motus::ValueArray& values, const motus::ValueArrayConstant& parameters,
    motus::ValueArray& parameterValues, const int32_t* map);
