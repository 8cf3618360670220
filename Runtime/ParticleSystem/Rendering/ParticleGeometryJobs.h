#pragma once
// The frame's particle geometry for one camera, written by job threads:
// the visible particle system renderers' quads and mesh copies one after
// another in one chunk of the dynamic vertex buffer, behind one run of quad
// indices sized for the largest billboard renderer (at most 16,384
// particles) that every billboard draw shares, the mesh batches' indices
// after it; then their trails in a strip chunk of their own. Each job holds
// a reference on its system's particles, so a system destroyed meanwhile
// frees them only when its job is done; the mesh batches and trail strips
// go to the renderer's job output; the registry keeps the geometry and
// trail fences, which commands on a system, the next frame update and the
// draws reading the job output wait for.

struct SceneCullingParameters;
struct RendererNodeList;

// The renderer-type callback of particle system renderers.
void ScheduleParticleGeometryJobs(SceneCullingParameters* parameters, RendererNodeList* list);
