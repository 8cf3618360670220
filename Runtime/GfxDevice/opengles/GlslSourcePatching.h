#pragma once
// Plain text edits that fit a vertex or fragment stage to the GPU present
// before it is compiled: a default float precision, the Adreno define, the
// external-image directive some drivers reject in vertex stages, the refusal
// of vertex textures where there are none, and the cube-LOD rewrite.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class GLFunctionTable;

// Length of the header: white space and "#ext"/"#ver" directive lines up to
// the first character that is neither.
size_t GlslHeaderLength(const core::string& text);
core::string InsertAdrenoDefine(const core::string& text);

// The texts handed to the compiler, from the caps. A vertex text that
// samples textures on a device without vertex texture units is refused
// (false, logged).
bool PatchVertexStageText(core::string& text);
void PatchFragmentStageText(core::string& text, bool retry);

// The patched stage compiled (not checked); 0 for a refused vertex stage.
uint32_t PatchAndCompileVertexStage(GLFunctionTable& gl, const core::string& text);
uint32_t PatchAndCompileFragmentStage(GLFunctionTable& gl, const core::string& text, bool retry);
