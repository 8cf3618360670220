#pragma once
// The typed arrays of a ValueArray, ValueArrayMask or ValueArrayWeight as
// (data, count) views: the three records name their arrays alike, so one
// loop serves any of them. A null array reads as empty, and a view of a
// const record has const elements.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
template<class T>
struct ValueSpan
{
    T* data;
    uint32_t count;

    T& operator[](uint32_t i) const { return data[i]; }
};

template<class Record, class T>
ValueSpan<std::conditional_t<std::is_const_v<Record>, const T, T> > SpanOf(Record&, const OffsetPtr<T>& values, uint32_t count)
{
    return { values.Get(), values.IsNull() ? 0u : count };
}

template<class Record> auto PositionValues(Record& r) { return SpanOf(r, r.m_PositionValues, r.m_PositionCount); }
template<class Record> auto QuaternionValues(Record& r) { return SpanOf(r, r.m_QuaternionValues, r.m_QuaternionCount); }
template<class Record> auto ScaleValues(Record& r) { return SpanOf(r, r.m_ScaleValues, r.m_ScaleCount); }
template<class Record> auto FloatValues(Record& r) { return SpanOf(r, r.m_FloatValues, r.m_FloatCount); }
template<class Record> auto IntValues(Record& r) { return SpanOf(r, r.m_IntValues, r.m_IntCount); }
template<class Record> auto BoolValues(Record& r) { return SpanOf(r, r.m_BoolValues, r.m_BoolCount); }

// The number of positions every view has.
template<class... Spans>
uint32_t CommonCount(const Spans&... spans)
{
    return std::min({ spans.count... });
}
}
