#pragma once
// Drawing a camera's skybox material after the opaque geometry: a unit cube
// for six-pass skybox shaders (pass i draws face i) or a subdivided unit
// sphere for every other skybox shader, centred on the camera, scaled far
// out and drawn with an infinite projection (the identity for orthographic
// cameras). The cube and sphere vertex buffers are made on first use on the
// main thread and kept until ReleaseSkyboxBuffers.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class GfxDevice;
class Material;
class Matrix4x4f;

enum { kSkyboxFaceCount = 6, kSkyboxFaceVertexCount = 6 };

// Nothing for a null material.
void DrawSkybox(Material* material, const Camera& camera);
// Cube face `face` (0 to 5: +Z, -Z, +X, -X, +Y, -Y) with pass `face`.
void DrawSkyboxFace(Material& material, int32_t face);
// The sphere with every drawable pass of the material.
void DrawSkyboxSphere(Material& material);
// _WorldSpaceLightPos0 and _LightColor0 from the render settings' sun (no
// sun: direction (0, 0, -1), colour 0) and no vertex lights.
void SetupSkyboxLighting(GfxDevice& device);
// Deletes both buffers when a graphics device exists.
void ReleaseSkyboxBuffers();

// The sphere's triangles, three positions each, all of unit length.
std::vector<Vector3f> BuildSkyboxSphereTriangles();
// The camera's perspective with its near plane at 0.01 of the camera's,
// made infinite with the given epsilon.
void MakeSkyboxInfiniteProjection(const Camera& camera, float epsilon, Matrix4x4f& out);
