// The stored form of the spherical-harmonics record.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Settings/SphericalHarmonicsTransfer.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

// Writes one record and reads it back in both byte orders, after checking the names on either side
// of the one-digit to two-digit change.
TEST(SphericalHarmonicsTransfer, NamesAndEveryKind)
{
    EXPECT_STREQ("sh[ 9]", kSphericalHarmonicsFieldNames[9]);
    EXPECT_STREQ("sh[10]", kSphericalHarmonicsFieldNames[10]);
    EXPECT_STREQ("sh[ 0]", kSphericalHarmonicsFieldNames[0]);
    EXPECT_STREQ("sh[26]", kSphericalHarmonicsFieldNames[26]);

    SphericalHarmonicsL2 source;
    // Each coefficient differs, so a swapped index would show, and halves this small are exact in
    // a float, which lets the checks below use plain equality.
    for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
        source.coefficients[i] = float(i) + 0.5f;
    const Bytes bytes = WriteValue(source);
    EXPECT_EQ(size_t(27 * 4), bytes.size());
    SphericalHarmonicsL2 streamed;
    ReadValue<StreamedReader>(bytes, streamed);
    SphericalHarmonicsL2 swapped;
    Bytes reversed = bytes;
    // Reversing each four-byte word imitates data of the opposite byte order: 00 00 00 3F, which
    // is 0.5f in little-endian order, becomes 3F 00 00 00.
    for (size_t word = 0; word < reversed.size(); word += 4)
        std::reverse(reversed.begin() + long(word), reversed.begin() + long(word) + 4);
    ReadValue<SwappedStreamedReader>(reversed, swapped);
    for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
    {
        EXPECT_EQ(source.coefficients[i], streamed.coefficients[i]);
        EXPECT_EQ(source.coefficients[i], swapped.coefficients[i]);
    }
}

TEST(SphericalHarmonicsTransfer, MissingStoredFieldsKeepTheirValues)
{
    // Only "sh[ 1]" and "sh[10]" stored.
    TypeTree tree;
    BuildTestTypeTree(tree, {
        { 0, "SphericalHarmonicsL2", "Base", -1 },
        { 1, "float", "sh[ 1]", 4 },
        { 1, "float", "sh[10]", 4 },
    });
    const Bytes bytes = StreamBytes().Float(11.0f).Float(110.0f).bytes;
    SphericalHarmonicsL2 read;
    // No stored value is -1, so a coefficient still holding it was not written by the read.
    for (float& value : read.coefficients)
        value = -1.0f;
    SafeReadObject(tree, bytes, read, "SphericalHarmonicsL2");
    EXPECT_EQ(-1.0f, read.coefficients[0]);
    EXPECT_EQ(11.0f, read.coefficients[1]);
    // Matching by position would put 11 in coefficient 0 and 110 in coefficient 1; matching by
    // name leaves 0 and 9 alone.
    EXPECT_EQ(-1.0f, read.coefficients[9]);
    EXPECT_EQ(110.0f, read.coefficients[10]);
    EXPECT_EQ(-1.0f, read.coefficients[26]);
}
