#pragma once
// CRC-32 of the ISO-HDLC family (reflected polynomial 0xEDB88320), the
// checksum that detects damaged data: CRCDone(CRCFeed(CRCBegin(), data, n)).
// Feeding a buffer in pieces gives the same value as feeding it whole.
#include <cstddef>
#include <cstdint>

constexpr uint32_t CRCBegin() { return 0xFFFFFFFFu; }
uint32_t CRCFeed(uint32_t crc, const void* data, size_t length);
constexpr uint32_t CRCDone(uint32_t crc) { return crc ^ 0xFFFFFFFFu; }
