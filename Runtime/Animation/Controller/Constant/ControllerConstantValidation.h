#pragma once
// The checks a controller constant read from outside data passes before
// anything follows its indices: every index names a record that exists, and
// every per-child array a blend node's type reads has its child count's
// entries. Run once after each read; a constant that fails is dropped.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Core/Strings/CoreString.h"

namespace motus
{
// False with fault naming the record and what is wrong; clipCount is the
// length of the controller's clip list.
bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount, core::string& fault);
}
