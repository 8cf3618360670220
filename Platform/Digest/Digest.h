#pragma once
// The system's message digests.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

// The SHA-1 digest of the bytes as exactly 40 lower-case hexadecimal digits.
core::string ComputeSHA1HexString(const void* data, uint32_t length);

enum { kHMACSHA256Size = 32 };
// The HMAC-SHA256 of the bytes under the key.
void ComputeHMACSHA256(const void* key, size_t keyLength, const void* data, size_t dataLength, uint8_t out[kHMACSHA256Size]);
// Whether the two runs of bytes are equal, in a time that does not depend on
// where they differ.
bool ConstantTimeEquals(const void* a, const void* b, size_t length);

// DES in CBC mode with PKCS #7 padding (one to eight bytes of padding, each
// the padding's length), under an 8-byte key and initialisation vector.
enum { kDESBlockSize = 8 };
std::vector<uint8_t> EncryptDESCBC(const uint8_t key[kDESBlockSize], const uint8_t iv[kDESBlockSize], const void* data, size_t length);
// False, out empty, when the length is no positive whole number of blocks
// or the deciphered padding is not PKCS #7.
bool DecryptDESCBC(const uint8_t key[kDESBlockSize], const uint8_t iv[kDESBlockSize], const void* data, size_t length, std::vector<uint8_t>& out);

// Base64 in the standard alphabet, padded, without line breaks.
core::string EncodeBase64(const void* data, size_t length);
// False, out empty, for text that is not exactly that: a length that is no
// whole number of four characters, a character outside the alphabet,
// misplaced padding.
bool DecodeBase64(const char* text, size_t length, std::vector<uint8_t>& out);
