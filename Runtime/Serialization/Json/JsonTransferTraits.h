#pragma once
// What the JSON serializers add to the flag words, and which values they
// write as JSON strings.
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Strings/CoreString.h"

// A serialization flag: fields marked kJsonMetaSkippable are neither written
// nor read.
constexpr uint32_t kJsonSkipSkippableFields = 0x2;
// Meta flags.
constexpr uint32_t kJsonMetaSkippable = 0x80000;
constexpr uint32_t kJsonMetaHex64 = 0x1000000;
// OutputToString's mode bit: pretty-printed.
constexpr uint32_t kJsonOutputPretty = 0x1;

template<class T>
inline constexpr bool kIsJsonString = std::is_same_v<T, core::string>;
