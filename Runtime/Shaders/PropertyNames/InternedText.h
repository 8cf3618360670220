#pragma once
// The private text copies kept by the shader name tables (property names,
// tags, keywords): zero-terminated, under the Shader label, freed only when
// their table goes.
#include <cstring>

// Null only when the allocation failed.
char* CopyInternedText(const char* text);
void FreeInternedText(char* text);

// Byte-wise order of zero-terminated texts.
struct InternedTextLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};
