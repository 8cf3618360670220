#pragma once
// What an opened local entry holds in its file field: the C stream, and the
// position a positional read left it at. Positional reads go around the
// stream, so the stream is moved there only before an operation that uses
// its position, sparing each positional read a seek.
#include <cstdint>
#include <cstdio>
#include "Runtime/Files/FileSystemHandler.h"

struct LocalOpenStream
{
    FILE* stream;
    uint64_t pendingPosition;
    bool positionPending;
};

inline LocalOpenStream* OpenStreamOf(const FileSystemEntry& entry)
{
    return static_cast<LocalOpenStream*>(entry.file);
}
