#pragma once
// The seam to the real-time global-illumination module. Null until the
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
#include <cstdint>

class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // An animated emissive colour of a renderer's own property sheet, for
    // the real-time lighting.
    virtual void SetRendererEmissiveColor(Renderer&, const ColorRGBAf&) {}
    // A scene's objects are in place: its GI data are loaded.
    virtual void OnSceneLoaded(int32_t sceneHandle) { (void)sceneHandle; }
    // (Re)loads the GI data the active scene mapping names; an empty folder
    // after a scene's systems were removed.
    virtual void ReloadFromFolder(const char* dataFolder) { (void)dataFolder; }
    // The format of the runtime's output textures (22 when the device
    // renders to it, else 4).
    virtual int32_t GetOutputTextureFormat() { return 4; }
    // Whether the real-time lighting has been computed for the loaded
    // scenes (reflection probes refreshed on awake wait for it).
    virtual bool IsGILightingReady() { return true; }
};

IEnlighten* GetIEnlighten();
// Installs (or, with null, removes) the module; main thread.
void SetIEnlighten(IEnlighten* enlighten);
