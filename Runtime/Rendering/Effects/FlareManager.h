#pragma once
// Lens flares: the process-wide manager of the flare entries that flare
// sources add, and per camera carrying a FlareLayer, each flare's visibility
// (0..1) fading towards whether the camera sees the flare.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Camera;
class Texture;
struct ShaderPassContext;

// Directional flares lie this far along their direction.
const float kDirectionalFlareDistance = 10000.0f;

// One sprite of a flare along the line through the screen centre.
struct FlareElement
{
    int32_t imageIndex = 0;
    float position = 0.0f;
    float size = 0.0f;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    bool useLightColor = false;
    bool rotate = false;
    bool zoom = false;
    bool fade = false;
};

// The flare a source draws: its texture, how the texture is divided into
// images, fog and elements. No asset class stores it: flares are made by code.
struct Flare
{
    PPtr<Texture> texture;
    int32_t textureLayout = 0;
    bool useFog = false;
    dynamic_array<FlareElement> elements;
};

struct FlareEntry
{
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    // A position, or for a directional flare a direction.
    Vector3f position = Vector3f(0, 0, 0);
    const Flare* flare = nullptr;
    int32_t layers = -1;
    int32_t ignoreLayers = -1;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    FlareManager() = default;
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    // The first free entry made used again (its visibility 0 for every
    // camera), else a new one; its index.
    int32_t AddFlare();
    // Out-of-range indices are ignored.
    void UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional, float brightness, const ColorRGBAf& color,
        float fadeSpeed, int32_t layers, int32_t ignoreLayers);
    void DeleteFlare(int32_t index);
    // The camera's visibilities, one per entry (new ones 0).
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Fades each used entry's visibility for the camera towards 1 when the
    // flare is in front of the camera inside the viewport (and, positional,
    // nearer than the far plane) and no collider outside the ignored layers
    // is in the way, else towards 0 at half the speed; a step is the fade
    // speed times the frame's delta time (1 without a time manager). Jobs
    // of ten flares each; done on return. Nothing for a camera without
    // visibilities.
    void UpdateVisibility(Camera& camera);
    // The current camera's visible flares whose texture exists, one geometry
    // job each into the device's dynamic vertex buffer, drawn with the
    // graphics settings' lens flare shader in runs of one texture each
    // (given as "_FlareTexture" in the context's global properties). In view
    // space, world space for a stereo camera.
    void RenderFlares(ShaderPassContext& context, const Matrix4x4f& view);

    const dynamic_array<FlareEntry>& GetEntries() const { return m_Entries; }
    // Null for a camera without visibilities.
    const dynamic_array<float>* GetVisibilities(const Camera& camera) const;

private:
    dynamic_array<FlareEntry> m_Entries;
    std::map<int32_t, dynamic_array<float>> m_Visibility;
};

FlareManager& GetFlareManager();

// The texture rectangle (u and v in 0..1, v flipped to 1 - v) of image
// `index` of a flare texture divided by `layout`, moved in by half a texel
// on every side.
Rectf GetFlareImageRect(int32_t layout, int32_t index, float halfTexelX, float halfTexelY);

// The brightness as packed: sRGB-encoded (above 1: x^(1/2.2)), and back.
float EncodeFlareBrightness(float value);
float DecodeFlareBrightness(float value);
