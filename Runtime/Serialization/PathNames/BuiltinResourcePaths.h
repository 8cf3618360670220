#pragma once
// The names the built-in resource files are known by, and the redirections
// the engine start-up sets before any serialized file opens.
#include "Runtime/Core/Strings/CoreString.h"

class FilePersistentManager;

// The default resources name -> dataFolder/"Data/tarvo default resources";
// the extra resources name in lower case -> its exact spelling.
void SetStartupPathRemaps(FilePersistentManager& manager, const core::string& dataFolder);
