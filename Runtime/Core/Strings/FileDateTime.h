#pragma once
// A file's modification time as the file systems report it: the seconds
// since 1970-01-01, split into bits 32-47 and bits 0-31 (higher bits are
// dropped).
#include <cstdint>

struct FileDateTime
{
    uint16_t highSeconds;
    uint16_t fraction; // always 0
    uint32_t lowSeconds;

    FileDateTime() : highSeconds(0), fraction(0), lowSeconds(0) {}
    explicit FileDateTime(int64_t seconds)
        : highSeconds(static_cast<uint16_t>(static_cast<uint64_t>(seconds) >> 32))
        , fraction(0)
        , lowSeconds(static_cast<uint32_t>(seconds))
    {
    }
};
