#pragma once
// A camera's cull asks here for its lights: the light-culling context from
// the camera and its culling parameters, the culled list kept in the cull
// results (freed with them).
class Camera;
class CameraLightList;
class CullResults;

void CullLightsForCamera(Camera& camera, CullResults& results);
// The list a cull left in its results; null when it found no lights.
const CameraLightList* GetCulledLights(const CullResults& results);
