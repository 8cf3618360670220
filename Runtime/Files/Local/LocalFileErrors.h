#pragma once
// The one mapping from errno to FileSystemError, used wherever a local
// operation reports a failure.
#include "Runtime/Files/FileSystemHandler.h"

FileSystemError FileErrorFromErrno(int errorNumber);
