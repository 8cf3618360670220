#pragma once
// Text order of names and name pairs, for the safe reader's tables (which
// hold the given name pointers, so pointers never decide equality).
#include <cstring>
#include <utility>

struct TextLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = strcmp(a.first, b.first);
        return first != 0 ? first < 0 : strcmp(a.second, b.second) < 0;
    }
};
