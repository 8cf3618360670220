/*
 * Reduces errno to the few errors callers tell apart; kFileErrorCrossDevice, for instance, lets a
 * move fall back to copying.
 */
#include "Runtime/Files/Local/LocalFileErrors.h"
#include <cerrno>

FileSystemError FileErrorFromErrno(int errorNumber)
{
    switch (errorNumber)
    {
        case 0: return kFileErrorNone;
        case EPERM:
        case EACCES: return kFileErrorAccessDenied;
        case ENOENT: return kFileErrorNotFound;
        case EXDEV: return kFileErrorCrossDevice;
        default: return kFileErrorUnknown;
    }
}
