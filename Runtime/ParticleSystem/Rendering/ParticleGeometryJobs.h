#pragma once
// The frame's billboard geometry for one camera, written by job threads:
// the visible particle system renderers' quads one after another in one
// chunk of the dynamic vertex buffer, behind one run of quad indices sized
// for the largest of them (at most 16,384 particles) that every renderer's
// draws share. Each job holds a reference on its system's particles, so a
// system destroyed meanwhile frees them only when its job is done; the
// registry keeps the jobs' fence, which commands on a system and the next
// frame update wait for. Mesh particles and trails are written in the draw.

struct SceneCullingParameters;
struct RendererNodeList;

// The renderer-type callback of particle system renderers.
void ScheduleParticleGeometryJobs(SceneCullingParameters* parameters, RendererNodeList* list);
