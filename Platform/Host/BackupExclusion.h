#pragma once
// Marks a file as excluded from device backup with a user extended
// attribute. A file system without user attributes answers false; callers
// may ignore it.

// The attribute's name on this machine: the user namespace followed by the
// device's backup attribute name.
constexpr const char* kBackupExclusionAttribute = "user.com.apple.MobileBackup";

// exclude: sets the attribute to the single byte 1; otherwise removes it.
// True when the system call succeeded.
bool SetNoBackup(const char* path, bool exclude);
