/*
 * Wraps the Nettle library's SHA-1, HMAC-SHA256, DES and Base64 behind plain byte pointers and
 * lengths. The digests are computed in one call each, with the context on the stack, so nothing is
 * shared between calls. The decoding functions empty their output first and fill it again only on
 * success, which means that their input must not point into that output. DecodeBase64 checks the
 * text itself before handing it to the library, whose decoder accepts more.
 */
#include "Platform/Digest/Digest.h"
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha1.h>
#include <cstdio>
#include <cstring>

core::string ComputeSHA1HexString(const void* data, uint32_t length)
{
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, length, static_cast<const uint8_t*>(data));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, SHA1_DIGEST_SIZE, digest);

    core::string text(kMemString);
    text.resize(2 * SHA1_DIGEST_SIZE, false);
    // Each pair's terminating zero lands on the next pair, the last one on
    // the string's own terminator.
    for (int i = 0; i < SHA1_DIGEST_SIZE; ++i)
        snprintf(&text[2 * i], 3, "%02x", digest[i]);
    return text;
}

void ComputeHMACSHA256(const void* key, size_t keyLength, const void* data, size_t dataLength, uint8_t out[kHMACSHA256Size])
{
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, keyLength, static_cast<const uint8_t*>(key));
    hmac_sha256_update(&context, dataLength, static_cast<const uint8_t*>(data));
    hmac_sha256_digest(&context, kHMACSHA256Size, out);
}

bool ConstantTimeEquals(const void* a, const void* b, size_t length)
{
    // Nettle's comparison goes through all the bytes, where memcmp may stop at the first
    // difference.
    return memeql_sec(a, b, length) != 0;
}

namespace
{
    des_ctx DESContext(const uint8_t key[kDESBlockSize])
    {
        des_ctx context;
        // A weak key is still set; it only makes a poor cipher.
        des_set_key(&context, key);
        return context;
    }
}

std::vector<uint8_t> EncryptDESCBC(const uint8_t key[kDESBlockSize], const uint8_t iv[kDESBlockSize], const void* data, size_t length)
{
    // Always 1 to 8, never 0: 7 bytes get 1, while 24 bytes get a whole block of 8 and become 32.
    // Without that extra block the reader couldn't tell padding from data.
    const size_t padding = kDESBlockSize - length % kDESBlockSize;
    // Filled with the padding value throughout; the copy below covers the front and leaves the
    // tail as padding.
    std::vector<uint8_t> out(length + padding, uint8_t(padding));
    // memcpy must not be given a null pointer, even for no bytes, and empty input may come with
    // one.
    if (length != 0)
        memcpy(out.data(), data, length);
    const des_ctx context = DESContext(key);
    // The library advances the vector as it goes, so it works on a copy of the caller's.
    uint8_t chain[kDESBlockSize];
    memcpy(chain, iv, kDESBlockSize);
    cbc_encrypt(&context, reinterpret_cast<nettle_cipher_func*>(&des_encrypt), kDESBlockSize, chain, out.size(), out.data(), out.data());
    return out;
}

bool DecryptDESCBC(const uint8_t key[kDESBlockSize], const uint8_t iv[kDESBlockSize], const void* data, size_t length, std::vector<uint8_t>& out)
{
    out.clear();
    if (length == 0 || length % kDESBlockSize != 0)
        return false;
    out.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    const des_ctx context = DESContext(key);
    uint8_t chain[kDESBlockSize];
    memcpy(chain, iv, kDESBlockSize);
    cbc_decrypt(&context, reinterpret_cast<nettle_cipher_func*>(&des_decrypt), kDESBlockSize, chain, out.size(), out.data(), out.data());
    // There is a last byte, since the length is at least one block here.
    const uint8_t padding = out.back();
    // The range is checked before the loop, which therefore stays inside the last block. An ending
    // of 3, 3, 3 passes; 2, 3 fails at the second byte from the end.
    bool padded = padding >= 1 && padding <= kDESBlockSize;
    for (size_t i = 0; padded && i < padding; ++i)
        padded = out[out.size() - 1 - i] == padding;
    if (!padded)
    {
        out.clear();
        return false;
    }
    // A lone block of padding leaves nothing: the result is then true with out empty.
    out.resize(out.size() - padding);
    return true;
}

core::string EncodeBase64(const void* data, size_t length)
{
    core::string text(kMemString);
    // Four characters for each started group of three bytes: 3 bytes give 4, 4 bytes give 8.
    text.resize(BASE64_ENCODE_RAW_LENGTH(length), false);
    if (length != 0)
        base64_encode_raw(&text[0], length, static_cast<const uint8_t*>(data));
    return text;
}

bool DecodeBase64(const char* text, size_t length, std::vector<uint8_t>& out)
{
    out.clear();
    if (length % 4 != 0)
        return false;
    // The decoder would pass over white space and stop early at padding:
    // only the alphabet, and padding only as the last one or two.
    size_t padding = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // An '=' counts only in the last two places, and in the first of these only if another
        // follows. "Zg==" passes, while "Z===" fails at index 1 and "Zm=v" at index 2. Testing for
        // the end first keeps text[i + 1] within the text.
        if (c == '=' && i + 2 >= length && (padding != 0 || i + 1 == length || text[i + 1] == '='))
            ++padding;
        else if (!alphabet || padding != 0)
            return false;
    }
    if (length == 0)
        return true;
    // An upper bound, cut to the real count at the end: "Zg==" reserves 3 bytes and yields 1.
    out.resize(BASE64_DECODE_LENGTH(length));
    base64_decode_ctx context;
    base64_decode_init(&context);
    size_t written = out.size();
    if (!base64_decode_update(&context, &written, out.data(), length, text) || !base64_decode_final(&context))
    {
        out.clear();
        return false;
    }
    out.resize(written);
    return true;
}
