#pragma once
// Copies an opened source into an opened destination through one buffer of
// at most 64 KiB, never holding the file in memory. Closes the destination;
// false when a read (an early end included), a write or that close fails.
class FileAccessor;

bool CopyOpenedFile(FileAccessor& source, FileAccessor& destination);
