/*
 * Builds, edits and compares property-list values, which use one struct for all kinds, with the
 * kind saying which fields count. The factories start from OfKind, and numbers go through
 * IntegerNumber or RealNumber, which fill both numeric fields so that later reads need no
 * conversion. Dictionaries are plain vectors of pairs searched from the front, with operator==
 * deciding whether two keys are the same.
 */
#include "Platform/Host/HostPropertyList.h"
#include <cstring>

static HostPlistValue OfKind(HostPlistKind kind)
{
    HostPlistValue value;
    value.kind = kind;
    return value;
}

static HostPlistValue IntegerNumber(const char* code, int64_t integer)
{
    HostPlistValue value = OfKind(kHostPlistNumber);
    value.numberCode = code;
    value.integer = integer;
    value.real = (double)integer;
    return value;
}

// The integer field gets the value cut toward zero: 2.7 gives 2 and 0.5 gives 0. BoolValue
// therefore can't rely on it for real numbers.
static HostPlistValue RealNumber(const char* code, double real)
{
    HostPlistValue value = OfKind(kHostPlistNumber);
    value.numberCode = code;
    value.real = real;
    value.integer = (int64_t)real;
    return value;
}

HostPlistValue HostPlistValue::Dictionary() { return OfKind(kHostPlistDictionary); }
HostPlistValue HostPlistValue::Array() { return OfKind(kHostPlistArray); }

HostPlistValue HostPlistValue::String(const char* text)
{
    HostPlistValue value = OfKind(kHostPlistString);
    value.text = text != nullptr ? text : "";
    return value;
}

HostPlistValue HostPlistValue::Data(const void* bytes, size_t size)
{
    HostPlistValue value = OfKind(kHostPlistData);
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    // Skipping the assignment for size 0 lets a null pointer stand for empty data.
    if (size != 0)
        value.data.assign(first, first + size);
    return value;
}

HostPlistValue HostPlistValue::Date(double secondsSinceReferenceDate)
{
    HostPlistValue value = OfKind(kHostPlistDate);
    value.seconds = secondsSinceReferenceDate;
    return value;
}

HostPlistValue HostPlistValue::Boolean(bool value) { return IntegerNumber("c", value ? 1 : 0); }
HostPlistValue HostPlistValue::Int32(int32_t value) { return IntegerNumber("i", value); }
HostPlistValue HostPlistValue::Int64(int64_t value) { return IntegerNumber("q", value); }
HostPlistValue HostPlistValue::Float(float value) { return RealNumber("f", value); }
HostPlistValue HostPlistValue::Double(double value) { return RealNumber("d", value); }
HostPlistValue HostPlistValue::Number(const char* code, int64_t value) { return IntegerNumber(code != nullptr ? code : "", value); }

void HostPlistValue::Set(const HostPlistValue& key, const HostPlistValue& value)
{
    for (HostPlistEntry& entry : entries)
    {
        // Key equality includes the kind and the number code, so Int32(5) and Int64(5) are two
        // separate keys.
        if (entry.key == key)
        {
            entry.value = value;
            return;
        }
    }
    entries.push_back(HostPlistEntry{ key, value });
}

void HostPlistValue::SetString(const char* key, const HostPlistValue& value)
{
    Set(String(key), value);
}

const HostPlistValue* HostPlistValue::Find(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    for (const HostPlistEntry& entry : entries)
    {
        // Keys of other kinds are passed over. The pointer returned leads into entries, so a later
        // Set that appends a pair may leave it dangling.
        if (entry.key.kind == kHostPlistString && entry.key.text == key)
            return &entry.value;
    }
    return nullptr;
}

void HostPlistValue::Append(const HostPlistValue& value)
{
    elements.push_back(value);
}

bool HostPlistValue::BoolValue() const
{
    // Double(0.5) holds integer 0 but real 0.5 and must read as true, so the codes "d" and "f" are
    // tested on the real field.
    return kind == kHostPlistNumber && (numberCode == "d" || numberCode == "f" ? real != 0.0 : integer != 0);
}

int64_t HostPlistValue::IntegerValue() const
{
    return kind == kHostPlistNumber ? integer : 0;
}

bool HostPlistValue::operator==(const HostPlistValue& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind)
    {
        case kHostPlistString: return text == other.text;
        case kHostPlistData: return data == other.data;
        case kHostPlistDate: return seconds == other.seconds;
        // The code takes part, so Boolean(true) and Int32(1) differ although both hold 1.
        case kHostPlistNumber: return numberCode == other.numberCode && integer == other.integer && real == other.real;
        case kHostPlistArray: return elements == other.elements;
        case kHostPlistDictionary:
            if (entries.size() != other.entries.size())
                return false;
            // Pairs are compared position by position: dictionaries with the same pairs first set
            // in a different order are unequal.
            for (size_t i = 0; i < entries.size(); ++i)
            {
                if (!(entries[i].key == other.entries[i].key) || !(entries[i].value == other.entries[i].value))
                    return false;
            }
            return true;
    }
    return false;
}
