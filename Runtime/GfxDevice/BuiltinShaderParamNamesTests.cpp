/*
 * Checks the builtin name tables from both directions through the public find, name and size
 * functions. One test walks each kind's whole table and turns index into name and back; the other
 * checks chosen names, aliases, array names and near misses against fixed indices and sizes. Both
 * need the registry to be built already, since lookups before that return false.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
typedef bool (*FindFunction)(const char*, int32_t*);
typedef const char* (*NameFunction)(int32_t);

struct Kind
{
    const char* label;
    FindFunction find;
    NameFunction name;
    int32_t count;
};

// One row per parameter kind, so a single loop can run the same round trip over all four tables.
const Kind kKinds[] = {
    { "per-draw matrix", FindBuiltinPerDrawMatrixParam, GetBuiltinPerDrawMatrixParamName, kBuiltinPerDrawMatrixCount },
    { "vector", FindBuiltinVectorParam, GetBuiltinVectorParamName, kBuiltinVectorParamCount },
    { "matrix", FindBuiltinMatrixParam, GetBuiltinMatrixParamName, kBuiltinMatrixParamCount },
    { "texture", FindBuiltinTextureParam, GetBuiltinTextureParamName, kBuiltinTextureParamCount },
};

// Every fixed name finds its own index (no duplicates, no alias shadowing a
// name), and one past the end reads "<noninit>".
TEST(BuiltinShaderParamNames, EveryFixedNameFindsItsOwnIndex)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.label);
        for (int32_t i = 0; i < kind.count; ++i)
        {
            // No table holds index -7, so a find that returns true without writing the index fails
            // the comparison below.
            int32_t index = -7;
            ASSERT_TRUE(kind.find(kind.name(i), &index)) << kind.name(i);
            EXPECT_EQ(i, index) << kind.name(i);
        }
        EXPECT_STREQ("<noninit>", kind.name(kind.count));
        EXPECT_STREQ("<noninit>", kind.name(-1));
    }
}

struct LookupCase
{
    FindFunction find;
    const char* name;
    int32_t index;  // -1: not found
    uint16_t size;  // array size at the index (vector and matrix kinds)
};

TEST(BuiltinShaderParamNames, AliasesAndArrayNamesShareTheIndexAndItsSize)
{
    // The alias tarvo_LightColor and the fixed name tarvo_LightColor0 both give index 0 with size
    // 8, while tarvo_LightColor1 gives index 1 with size 1, because only an array's first index
    // carries its length.
    const LookupCase cases[] = {
        { FindBuiltinVectorParam, "tarvo_LightColor", 0, 8 },
        { FindBuiltinVectorParam, "tarvo_LightColor0", 0, 8 },
        { FindBuiltinVectorParam, "tarvo_LightColor1", 1, 1 },
        { FindBuiltinVectorParam, "glstate_light2_position", 10, 1 },
        { FindBuiltinVectorParam, "glstate_light3_spotDirection", 19, 1 },
        { FindBuiltinVectorParam, "tarvo_CameraWorldClipPlanes", 87, 6 },
        { FindBuiltinVectorParam, "_ShadowOffsets", 47, 4 },
        { FindBuiltinVectorParam, "tarvo LightIndicesOffsetAndCount", 113, 1 },
        { FindBuiltinVectorParam, "tarvo_LightIndicesOffsetAndCount", -1, 0 },
        { FindBuiltinMatrixParam, "_World2Shadow", 6, 4 },
        { FindBuiltinMatrixParam, "_World2Shadow0", 6, 4 },
        { FindBuiltinMatrixParam, "tarvo_World2Shadow", 6, 4 },
        { FindBuiltinMatrixParam, "tarvo_WorldToShadow", 6, 4 },
        { FindBuiltinMatrixParam, "_World2Shadow3", 9, 1 },
        { FindBuiltinMatrixParam, "_LightMatrix0", 15, 1 },
        { FindBuiltinPerDrawMatrixParam, "_Object2World", 0, 0 },
        { FindBuiltinPerDrawMatrixParam, "_World2Object", 1, 0 },
        { FindBuiltinTextureParam, "bump", 7, 0 },
        { FindBuiltinTextureParam, "Bump", -1, 0 },
    };
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32_t index = -7;
        EXPECT_EQ(c.index >= 0, c.find(c.name, &index));
        // A miss must leave the caller's variable alone, so "Bump" has to return false and keep
        // -7.
        EXPECT_EQ(c.index >= 0 ? c.index : -7, index);
        // Sizes exist for vectors and matrices only; the size column of the other rows is not
        // read.
        if (c.find == FindBuiltinVectorParam && c.index >= 0)
        {
            EXPECT_EQ(c.size, GetBuiltinVectorArraySize(c.index));
        }
        if (c.find == FindBuiltinMatrixParam && c.index >= 0)
        {
            EXPECT_EQ(c.size, GetBuiltinMatrixArraySize(c.index));
        }
    }
    EXPECT_STREQ("tarvo LightIndicesOffsetAndCount", GetBuiltinVectorParamName(113));
    EXPECT_STREQ("<noninit>", GetBuiltinTextureParamName(23));
    // Index 114 is one past the last vector, where the size falls back to 1.
    EXPECT_EQ(1, GetBuiltinVectorArraySize(114));
}
}
