#pragma once
// The names of the engine-provided shader parameters. A builtin parameter's
// index is its position in a fixed name array, so these arrays are part of
// the property-id encoding. For lookup the registry keeps, per kind, a copy
// sorted by strcmp that also holds the aliases and array names; the vector
// and matrix kinds keep an element count per index (1 for plain entries, the
// array's length at an array's first index).
//
// The registry is created at shader start-up and freed at shut-down, and is
// read-only in between: lookups take no lock.
#include <cstdint>

enum
{
    kBuiltinPerDrawMatrixCount = 6,
    kBuiltinVectorParamCount = 114,
    kBuiltinMatrixParamCount = 19,
    kBuiltinTextureParamCount = 23
};

// Builds the tables when they do not exist yet; Cleanup frees them.
void InitializeBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// Binary searches by strcmp; the index is written only when the name is found
// (an array name gives its first index). False before initialisation.
bool FindBuiltinPerDrawMatrixParam(const char* name, int32_t* index);
bool FindBuiltinVectorParam(const char* name, int32_t* index);
bool FindBuiltinMatrixParam(const char* name, int32_t* index);
bool FindBuiltinTextureParam(const char* name, int32_t* index);

// Element count at an index; 1 for an index outside the table or before
// initialisation.
uint16_t GetBuiltinVectorArraySize(int32_t index);
uint16_t GetBuiltinMatrixArraySize(int32_t index);

// The fixed array's name at an index, never an alias; "<noninit>" outside
// the table.
const char* GetBuiltinPerDrawMatrixParamName(int32_t index);
const char* GetBuiltinVectorParamName(int32_t index);
const char* GetBuiltinMatrixParamName(int32_t index);
const char* GetBuiltinTextureParamName(int32_t index);
