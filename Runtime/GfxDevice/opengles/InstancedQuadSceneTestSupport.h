#pragma once
// The instanced-quad scene of the OpenGL ES draw tests: a GLSL program that
// colours three instances from a uniform block, a vertex buffer with four
// stray vertices before the quad, its indices and the block's contents.
#include <cstdint>

inline constexpr char kInstancedProgram[] =
    "#ifdef VERTEX\n#version 320 es\nin vec2 in_POSITION0;\n"
    "layout(std140) uniform TarvoDrawCallInfo { vec4 tarvo_Colors[3]; vec4 tarvo_Offsets[3]; };\nout vec4 color;\n"
    "void main() { color = tarvo_Colors[gl_InstanceID]; gl_Position = vec4(in_POSITION0 + tarvo_Offsets[gl_InstanceID].xy, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 320 es\nprecision highp float;\nin vec4 color;\nout vec4 o;\nvoid main() { o = color; }\n#endif\n";

// Four stray vertices, then a quad over pixels 0-15 in x and y.
inline constexpr float kPositions[] = { 0.8f, 0.8f, 0.95f, 0.8f, 0.95f, 0.95f, 0.8f, 0.95f, -1.0f, -1.0f, -0.5f, -1.0f, -0.5f, -0.5f, -1.0f, -0.5f };
inline constexpr uint16_t kIndices[] = { 0, 1, 2, 0, 2, 3, 0, 0 };
// Per instance: red at (0, 0), green at (32, 0), blue at (0, 32).
inline constexpr float kDrawCallInfo[] = { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0 };
// Packed values of no entries: the loose list's end, the one constant
// buffer's end, no textures, no buffers.
inline constexpr uint32_t kPackedValuesWithoutEntries[] = { 0x0000FFFFu, 0x0000FFFFu, 0, 0xFFFFFFFFu };
// The same for a program without constant buffers (the words above would
// be read as a texture count there).
inline constexpr uint32_t kPackedValuesWithoutBuffers[] = { 0x0000FFFFu, 0, 0xFFFFFFFFu };
