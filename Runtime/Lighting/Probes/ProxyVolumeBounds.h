#pragma once
// Where a light-probe proxy volume's box sits and how fine its grid is:
// the volume's space, its box from its hierarchy's proxy-volume renderers
// or its custom size, and the cell counts, with the dirty rules of the
// automatic refresh mode. Main thread.
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Lighting/Probes/ProxyVolume.h"

// Local and custom boxes: the transform's local-to-world (times the custom
// origin's translation for a custom box); true. A world box: identity, false.
bool GetVolumeLocalToWorld(const LightProbeProxyVolume& volume, Matrix4x4f& out);
Matrix4x4f GetVolumeWorldToLocal(const LightProbeProxyVolume& volume);
// The box the samples span: stretched so the outer samples reach its faces,
// unless they sit at the cell centres.
AABB GetVolumeGridBox(const LightProbeProxyVolume& volume);

// The box from the bounding box mode; a moved world box marks an
// automatically refreshed volume dirty.
void UpdateVolumeBounds(LightProbeProxyVolume& volume);
// The cell counts from the box size (or the custom counts), at most 32 per
// axis; a changed count marks an automatically refreshed volume dirty.
void UpdateVolumeResolution(LightProbeProxyVolume& volume);
// Where the coefficient fill starts its tetrahedron walk: the cached cell of
// the hierarchy's first proxy-volume renderer; -1 without one.
int32_t GetVolumeTetrahedronHint(const LightProbeProxyVolume& volume);
