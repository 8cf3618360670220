/*
 * Checks the material hash against zlib's crc32, run over the same fields laid out by hand. The
 * expected bytes are built without the hash's own loops, so a changed field order, a skipped field
 * or a different CRC shows as a mismatch.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <vector>
#include "Runtime/Shaders/Materials/MaterialHash.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"

namespace
{
void AppendHashedBytes(std::vector<unsigned char>& bytes, const void* data, size_t size)
{
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}
}

TEST(MaterialHash, IsTheCrcOfTheFieldsInTheirOrder)
{
    ShaderKeywordSet keywords;
    keywords.Enable(3);
    keywords.Enable(200);
    TarvoPropertySheet saved;
    // Negative keys tell signed from unsigned order: -4 must come before 9. The floats are also
    // set in the reverse of their key order.
    saved.m_TexEnvs[-4].m_Texture = 77;
    saved.m_TexEnvs[9].m_Scale = Vector2f(2, 3);
    saved.m_Floats[5] = 0.5f;
    saved.m_Floats[-1] = 1.5f;
    saved.m_Colors[8] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);

    // The same bytes laid out by hand, maps in ascending signed key order.
    std::vector<unsigned char> bytes;
    const int32_t shader = 1234;
    AppendHashedBytes(bytes, &shader, 4);
    AppendHashedBytes(bytes, keywords.words, 32);
    const int32_t texIds[] = { -4, 9 };
    for (int32_t id : texIds)
    {
        const TarvoTexEnv& env = saved.m_TexEnvs.at(id);
        AppendHashedBytes(bytes, &id, 4);
        AppendHashedBytes(bytes, &env.m_Scale, 8);
        AppendHashedBytes(bytes, &env.m_Offset, 8);
        AppendHashedBytes(bytes, &env.m_Texture, 4);
    }
    const int32_t floatIds[] = { -1, 5 };
    for (int32_t id : floatIds)
    {
        AppendHashedBytes(bytes, &id, 4);
        AppendHashedBytes(bytes, &saved.m_Floats.at(id), 4);
    }
    const int32_t colorId = 8;
    AppendHashedBytes(bytes, &colorId, 4);
    AppendHashedBytes(bytes, &saved.m_Colors.at(colorId), 16);
    // 120 bytes: 36 for shader and keywords, then two texture entries of 24, two floats of 8 and
    // one colour of 20.
    ASSERT_EQ(4u + 32u + 2u * 24u + 2u * 8u + 20u, bytes.size());

    const uint32_t hash = ComputeMaterialHash(shader, keywords, saved);
    EXPECT_EQ(static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))), hash);

    // The change stays within four neighbouring bytes, which always alters a CRC-32, so the check
    // cannot fail by a chance collision.
    saved.m_Floats[5] = 0.75f;
    EXPECT_NE(hash, ComputeMaterialHash(shader, keywords, saved));
}
