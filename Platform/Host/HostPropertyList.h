#pragma once
// Property-list values: dictionaries (keys and values of any kind, in the
// order they were first set), arrays, strings, data, dates (seconds since
// the reference date 2001-01-01 00:00 UTC) and numbers, which keep the
// one-character type code of the value they were made from: 'c' boolean,
// 'd' double, 'f' float, 'i' 32-bit and 'q' 64-bit integer (other codes,
// such as 's' for a 16-bit integer, also exist). Values are copied whole.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

enum HostPlistKind : int32_t
{
    kHostPlistDictionary,
    kHostPlistArray,
    kHostPlistString,
    kHostPlistData,
    kHostPlistDate,
    kHostPlistNumber
};

struct HostPlistEntry;

struct HostPlistValue
{
    HostPlistKind kind = kHostPlistDictionary;
    core::string text;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemUtility>> data;
    double seconds = 0.0;
    core::string numberCode;
    int64_t integer = 0;
    double real = 0.0;
    std::vector<HostPlistValue, stl_allocator<HostPlistValue, kMemUtility>> elements;
    std::vector<HostPlistEntry, stl_allocator<HostPlistEntry, kMemUtility>> entries;

    static HostPlistValue Dictionary();
    static HostPlistValue Array();
    static HostPlistValue String(const char* text);
    static HostPlistValue Data(const void* bytes, size_t size);
    static HostPlistValue Date(double secondsSinceReferenceDate);
    static HostPlistValue Boolean(bool value);
    static HostPlistValue Int32(int32_t value);
    static HostPlistValue Int64(int64_t value);
    static HostPlistValue Float(float value);
    static HostPlistValue Double(double value);
    // A number of any other code: held as an integer.
    static HostPlistValue Number(const char* code, int64_t value);

    // Dictionaries: replaces the value of an equal key, else appends the pair.
    void Set(const HostPlistValue& key, const HostPlistValue& value);
    void SetString(const char* key, const HostPlistValue& value);
    // The value of the string key, or null.
    const HostPlistValue* Find(const char* key) const;
    // Arrays.
    void Append(const HostPlistValue& value);

    // Numbers read as a boolean or an integer whatever their code.
    bool BoolValue() const;
    int64_t IntegerValue() const;

    bool operator==(const HostPlistValue& other) const;
};

struct HostPlistEntry
{
    HostPlistValue key;
    HostPlistValue value;
};
