#include "Platform/Digest/Digest.h"
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha1.h>
#include <cstdio>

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
    return memeql_sec(a, b, length) != 0;
}
