#pragma once
// The folder for the application's persistent data.
#include "Runtime/Core/Strings/CoreString.h"

// The user's documents folder, created with all missing parents when absent;
// empty when the host gives none or it cannot be created.
core::string GetPersistentDataPath();
