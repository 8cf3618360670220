/*
 * Fills the shared epoch in StaticCtor, which must run before epoch is read.
 */
#include "Scripts/Engine/Application/UnixEpochClock.h"

namespace TarvoEngine
{
    void UnixEpochClock::StaticCtor() { epoch = DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc); }

    DateTime UnixEpochClock::get_now() { return DateTime::get_Now(); }
}
