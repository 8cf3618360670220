#pragma once
// The seam to the lights: what the graphics settings ask of every loaded
// light when the intensity interpretation changes, and the skybox cameras
// draw. Until the lighting module installs itself callers skip the step (no
// light or skybox can be loaded then).
class Camera;
class GameObject;
class Material;

class ILightModule
{
public:
    virtual ~ILightModule() = default;

    // Every loaded light recomputes its derived colour, cookie, shadow, halo
    // and flare data.
    virtual void RefreshAllLights() = 0;
    // The material of an enabled skybox component on the camera's game
    // object, else the render settings' skybox material; may be null.
    virtual Material* GetSkyboxMaterial(const GameObject* cameraObject) { (void)cameraObject; return nullptr; }
    // Draws the skybox with the material for the camera.
    virtual void RenderSkybox(Material& material, Camera& camera) { (void)material, (void)camera; }
};

// Null until the lighting module installs itself.
ILightModule* GetLightModule();
// Installs (or, with null, removes) the module; main thread.
void SetLightModule(ILightModule* module);
