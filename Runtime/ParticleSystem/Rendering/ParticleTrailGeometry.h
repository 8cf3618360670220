#pragma once
// Particle trails as the renderer draws them with its second material:
// each trailed particle's polyline, from its head through its recorded
// points newest first, becomes one triangle strip of the shared line
// builder, camera-facing, as wide as the trail's width curve (times the
// particle's size when the module says so, and the system's scale) and
// coloured by the trail's colour over the particle's life and along the
// trail (times the particle's colour when it inherits it).
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"

class ParticleStorage;
struct ParticleGeometryJob;
struct ParticleRenderArrays;

// The vertices the particles' trails take; 0 without a trail of two
// points, or when they would not fit one chunk.
uint32_t CountParticleTrailVertices(const ParticleStorage& particles);
// Writes the strips from out on, at most capacity vertices, and one
// sub-range per strip into strips; returns the vertices written. The
// particles' drawn colours and sizes are the arrays'.
uint32_t GenerateParticleTrails(LineVertex* out, uint32_t capacity, const ParticleGeometryJob& job, const ParticleStorage& particles, const ParticleRenderArrays& arrays,
    dynamic_array<DynamicVBOSubRange>& strips);
