/*
 * Builds layouts, value arrays, masks and weights for the value-array tests and compares two value
 * arrays. Each builder of the fixture allocates through the one allocator, notes the pointer in a
 * list and returns a reference, which stays valid until the fixture's destructor frees everything
 * in the lists. Tests therefore free only what they create without these builders.
 */
#pragma once
// What the value-array tests share: layouts written as (id, type) lists,
// whose entries take the next index of their type's array, and records that
// the fixture frees.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArraySpans.h"

namespace ValueArrayTestSupport
{
struct Entry
{
    uint32_t id;
    uint32_t type;
};

class ValueArrayFixture : public ::testing::Test
{
protected:
    ~ValueArrayFixture() override
    {
        for (motus::ValueArray* values : m_Values)
            motus::DestroyValueArray(values, m_Allocator);
        for (motus::ValueArrayMask* mask : m_Masks)
            motus::DestroyValueArrayMask(mask, m_Allocator);
        for (motus::ValueArrayWeight* weight : m_Weights)
            motus::DestroyValueArrayWeight(weight, m_Allocator);
        for (motus::ValueArrayConstant* constant : m_Constants)
            motus::DestroyValueArrayConstant(constant, m_Allocator);
    }

    // Turns the list into a layout whose m_Index values run from 0 within each type. Types serve
    // as subscripts of two 16-element tables, so they must be below 16.
    motus::ValueArrayConstant& Layout(std::initializer_list<Entry> entries)
    {
        motus::ValueArrayConstant* constant = motus::CreateValueArrayConstant(motus::kNoneType, uint32_t(entries.size()), m_Allocator);
        m_Constants.push_back(constant);
        uint32_t next[16] = {};
        // True at 4 and 9, the values of kBoolType and kTriggerType.
        const bool isBool[16] = { false, false, false, false, true, false, false, false, false, true };
        uint32_t i = 0;
        for (const Entry& entry : entries)
        {
            motus::ValueConstant& value = constant->m_ValueArray.Get()[i++];
            // Bools and triggers count in one array.
            const uint32_t slot = isBool[entry.type] ? motus::kBoolType : entry.type;
            // A bool followed by a trigger gets indices 0 and 1, since both draw on the counter of
            // slot 4. Types without an array are counted too, each in its own slot.
            value = motus::ValueConstant{ entry.id, entry.type, next[slot]++ };
        }
        return *constant;
    }

    motus::ValueArray& Values(const motus::ValueArrayConstant& constant)
    {
        m_Values.push_back(motus::CreateValueArray(&constant, m_Allocator));
        return *m_Values.back();
    }

    // Creation leaves the flags at 0, so the requested value is written afterwards into all five
    // arrays.
    motus::ValueArrayMask& Mask(const motus::ValueArrayConstant& constant, uint8_t flags)
    {
        m_Masks.push_back(motus::CreateValueArrayMask(&constant, m_Allocator));
        motus::SetValueArrayMask(*m_Masks.back(), flags);
        return *m_Masks.back();
    }

    motus::ValueArrayWeight& Weights(const motus::ValueArrayConstant& constant)
    {
        m_Weights.push_back(motus::CreateValueArrayWeight(&constant, m_Allocator));
        return *m_Weights.back();
    }

    // Must outlive the records: the destructor body hands it back every one of them, which works
    // because members are destroyed only after that body has run.
    motus::memory::MotusAllocator m_Allocator{ kMemAnimation };

private:
    std::vector<motus::ValueArrayConstant*> m_Constants;
    std::vector<motus::ValueArray*> m_Values;
    std::vector<motus::ValueArrayMask*> m_Masks;
    std::vector<motus::ValueArrayWeight*> m_Weights;
};

// Counts and every element byte for byte.
inline void ExpectSameValues(const motus::ValueArray& expected, const motus::ValueArray& actual)
{
    // Comparing bytes is stricter than comparing floats: 0 and -0 differ, and a NaN equals an
    // identical NaN. The counts are asserted first so that the loop cannot run past b; a failed
    // assertion leaves only this lambda, and the other kinds are still compared.
    const auto same = [](auto a, auto b, const char* kind) {
        ASSERT_EQ(a.count, b.count) << kind;
        for (uint32_t i = 0; i < a.count; ++i)
            EXPECT_EQ(0, memcmp(&a[i], &b[i], sizeof(a[i]))) << kind << " " << i;
    };
    same(motus::PositionValues(expected), motus::PositionValues(actual), "position");
    same(motus::QuaternionValues(expected), motus::QuaternionValues(actual), "quaternion");
    same(motus::ScaleValues(expected), motus::ScaleValues(actual), "scale");
    same(motus::FloatValues(expected), motus::FloatValues(actual), "float");
    same(motus::IntValues(expected), motus::IntValues(actual), "int");
    same(motus::BoolValues(expected), motus::BoolValues(actual), "bool");
}
}
