#pragma once
// Character tables of the Basic Multilingual Plane, generated from the Unicode
// Character Database by tools/generate_char_tables.py (CharTables.cpp). The
// process locale plays no part in character classes or case.
#include <cstddef>
#include <cstdint>

// From start up to the next run's start, every unit has this category
// (numbered as System.Globalization.UnicodeCategory).
struct CharCategoryRun
{
    uint16_t start;
    uint8_t category;
};

struct CharRange
{
    uint16_t first;
    uint16_t last;
};

// The simple (one unit to one unit) case mapping of a unit.
struct CharMapping
{
    uint16_t from;
    uint16_t to;
};

extern const CharCategoryRun kCharCategoryRuns[];
extern const size_t kCharCategoryRunCount;
extern const CharRange kCharWhiteSpaceRanges[];
extern const size_t kCharWhiteSpaceRangeCount;
extern const CharMapping kCharToUpperMappings[];
extern const size_t kCharToUpperMappingCount;
extern const CharMapping kCharToLowerMappings[];
extern const size_t kCharToLowerMappingCount;
