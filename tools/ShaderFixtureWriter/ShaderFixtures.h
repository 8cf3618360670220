#pragma once
// A parsed shader form and program data that use every stored record kind:
// shared by the tests, the fuzz seeds and the benchmarks.
#include "tools/ShaderFixtureWriter/ShaderProgramDataWriter.h"

struct SerializedShader;

// Two subshaders: the first with a normal pass (vertex and fragment
// programs whose sub-programs hold every parameter kind, constant buffers,
// bindings, channels and keywords; constant and property-named state values)
// and a use pass, the second with a grab pass. Needs the property-name, tag
// and keyword tables.
void BuildFixtureShaderForm(SerializedShader& form);

// An entry with keywords, code, channels, a loose group and a constant
// buffer group, and one binding of every kind.
ProgramEntry MakeFixtureProgramEntry(uint32_t codeSize);
