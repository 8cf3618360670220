#pragma once
// Tests: a tag manager with the given sorting layers, installed through its
// stored form (the only way layers reach it), so each layer's value is its
// position relative to "Default".
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"

struct SortingLayerRow
{
    const char* name;
    uint32_t uniqueID;
};

// Back to front; one row is "Default" with the identifier 0. The stored form
// of a reset manager ends in its one layer ("Default", 0), which is
// replaced.
inline void InstallSortingLayers(TagManager& tags, std::initializer_list<SortingLayerRow> rows)
{
    tags.Reset();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBuffer(tags, bytes, 0);
    const uint8_t defaultOnly[20] = { 1, 0, 0, 0, 7, 0, 0, 0, 'D', 'e', 'f', 'a', 'u', 'l', 't', 0, 0, 0, 0, 0 };
    ASSERT_GE(bytes.size(), sizeof(defaultOnly));
    ASSERT_TRUE(std::equal(defaultOnly, defaultOnly + 20, bytes.end() - 20));
    bytes.resize_uninitialized(bytes.size() - 20);
    auto word = [&bytes](uint32_t value) {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    word(uint32_t(rows.size()));
    for (const SortingLayerRow& row : rows)
    {
        const size_t length = strlen(row.name);
        word(uint32_t(length));
        for (size_t c = 0; c < length; ++c)
            bytes.push_back(uint8_t(row.name[c]));
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        word(row.uniqueID);
    }
    ReadObjectFromBuffer(tags, bytes, 0);
    ASSERT_EQ(rows.size(), tags.GetSortingLayerCount());
}
