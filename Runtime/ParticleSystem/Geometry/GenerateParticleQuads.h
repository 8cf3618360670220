#pragma once
// The quad modes' geometry: one quad of four vertices per particle, for
// camera-facing, stretched, horizontal and vertical billboards. Slot n (in
// the draw order when sorting, else particle n) owns vertices 4n to 4n + 3;
// slots are written in groups of four up to the count rounded up to four,
// the padding slots repeating the last particle. Without custom streams a
// vertex is position, normal, colour and texture coordinates (36 bytes);
// with them it is position, the listed normal and colour, the particle's
// stream record with the corner's values patched in, and the listed
// tangent.
#include <cstdint>
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"

class ParticleStorage;

// Bytes of the standard vertex.
enum { kStandardParticleVertexSize = 36 };

// Writes the quads of every particle of the storage into output, which has
// room for the count rounded up to four quads of the job's vertex stride.
// The instance is chosen by the render mode, by whether the pivot or
// separate axis sizes need the general form, and for billboards by the
// rotation kind and the facing alignment.
void GenerateParticleQuads(uint8_t* output, const ParticleGeometryJob& job, const ParticleStorage& particles, const ParticleRenderArrays& arrays);
// The most billboards one draw takes: their 4 vertices each stay within
// 16-bit indices.
constexpr uint32_t kMaxBillboardsPerDraw = 16384;
// Two triangles a quad over its four vertices, for quads consecutive
// quads: (0, 1, 2), (0, 2, 3), then the next four vertices.
void WriteParticleQuadIndices(uint16_t* output, uint32_t quads);
