#pragma once
// The process-wide copy buffer behind the script API's clipboard property.
#include "Runtime/Core/Strings/CoreString.h"

core::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const core::string& text);
