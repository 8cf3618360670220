#pragma once
// The engine-wide table of type conversions the safe reader applies when a
// stored field's type differs from the type the code requests: keyed by
// (stored type name, requested type name), compared as texts. A conversion
// reads the stored value at the current field's position (swapped under
// kTransferSwapEndianess) and writes the requested type into destination.
// Written at start-up and by the persistent manager's construction and
// destruction only; read without locks.

class SafeReader;

typedef bool (*ConversionFunction)(void* destination, SafeReader& reader);

// Inserts or replaces the entry; the names must outlive the table.
void RegisterTypeConversion(const char* storedType, const char* requestedType, ConversionFunction function);
// Null when none is registered.
ConversionFunction FindTypeConversion(const char* storedType, const char* requestedType);
void ClearTypeConversions();

// The engine's conversions: "float" <-> "double", "int" to "float", every
// pair of the integer types and "bool" (sign- or zero-extended by the stored
// type, truncated to narrower ones; to "bool" the value is non-zero), and
// class identifiers stored as "SInt16", "UInt16", "int" or "unsigned int" to
// "Type*" (a `const TypeRecord*`: -1, or 0xFFFF for "UInt16", gives null; an
// unregistered identifier its placeholder record). "SInt64" is stored type
// of none.
void RegisterDefaultTypeConversions();

// Hands the table to the shut-down clean-up (it is made on first use).
void RegisterTypeConversionTable();
