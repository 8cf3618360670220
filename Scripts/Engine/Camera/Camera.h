#pragma once
// "TarvoEngine.Camera", "TarvoEngine.GUILayer", "TarvoEngine.GUIElement",
// "TarvoEngine.GUITexture" and the two attributes that place an image
// effect. Camera: its settings, geometry, conversions, the main, current
// and all cameras, an immediate render, the mouse-event sender's raycasts
// and the three static hooks the native camera fires while it renders.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    enum class CameraClearFlags : int32_t
    {
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4
    };

    class Camera;
    class Material;

    // "Camera+CameraCallback": one camera, no result.
    class CameraCallback : public DelegateOf<CameraCallback, void(Ref<Camera>)>
    {
        TARVO_CLASS_NAMED(CameraCallback, MulticastDelegate, "CameraCallback", "", kEngineImage)
    };

    class Camera : public Behaviour
    {
        TARVO_CLASS_NAMED(Camera, Behaviour, "Camera", "TarvoEngine", kEngineImage)
    public:
        // The first enabled camera tagged as the main one, or null.
        static Ref<Camera> get_main();
        // The camera rendering now, or null.
        static Ref<Camera> get_current();
        static int32_t get_allCamerasCount();
        // Fills cameras in camera-list order; the count filled.
        static int32_t GetAllCameras(const Ref<Array<Ref<Camera>>>& cameras);

        // Called by the native camera while it renders: each runs its hook's
        // delegates, if any, with the camera.
        static void FireOnPreCull(const Ref<Camera>& camera);
        static void FireOnPreRender(const Ref<Camera>& camera);
        static void FireOnPostRender(const Ref<Camera>& camera);

        static inline StaticRef<CameraCallback> onPreCull;
        static inline StaticRef<CameraCallback> onPreRender;
        static inline StaticRef<CameraCallback> onPostRender;

        // The render texture drawn into, or null for the screen.
        Ref<Object> get_targetTexture();
        void set_targetTexture(const Ref<Object>& value);
        float get_depth();
        void set_cullingMask(int32_t value);
        void set_backgroundColor(Color value);
        void set_clearFlags(CameraClearFlags value);
        int32_t get_targetDisplay();
        // Renders the camera now, outside the frame's camera loop.
        void Render();
        void set_useOcclusionCulling(bool value);
        Vector3 WorldToScreenPoint(Vector3 position);
        Vector3 ViewportToWorldPoint(Vector3 position);
        Vector3 ScreenToViewportPoint(Vector3 position);
        Ray ViewportPointToRay(Vector3 position);
        Rect get_pixelRect();
        void set_pixelRect(Rect value);
        // The normalized viewport rectangle (0..1 of the target).
        Rect get_rect();
        void set_rect(Rect value);
        // The viewport's size in whole pixels.
        int32_t get_pixelWidth();
        int32_t get_pixelHeight();
        Matrix4x4 get_worldToCameraMatrix();
        Matrix4x4 get_projectionMatrix();
        // A screen point (pixels; z the distance from the camera) in world space.
        Vector3 ScreenToWorldPoint(Vector3 position);
        float get_orthographicSize();
        void set_orthographicSize(float value);
        void set_orthographic(bool value);
        int32_t get_eventMask();
        int32_t get_cullingMask();
        float get_nearClipPlane();
        float get_farClipPlane();
        CameraClearFlags get_clearFlags();
        Ray ScreenPointToRay(Vector3 position);

        // The game object a 3D or 2D physics ray hits first, or null.
        static Ref<GameObject> RaycastTry(const Ref<Camera>& camera, Ray ray, float distance, int32_t layerMask);
        static Ref<GameObject> RaycastTry2D(const Ref<Camera>& camera, Ray ray, float distance, int32_t layerMask);
    };

    class GUIElement : public Behaviour
    {
        TARVO_CLASS_NAMED(GUIElement, Behaviour, "GUIElement", "TarvoEngine", kEngineImage)
    public:
        // The element's rectangle in the camera's pixels, from the camera
        // viewport's origin, y up.
        Rect GetScreenRect(const Ref<Camera>& camera);
    };

    class GUITexture : public GUIElement
    {
        TARVO_CLASS_NAMED(GUITexture, GUIElement, "GUITexture", "TarvoEngine", kEngineImage)
    public:
        void set_texture(const Ref<Object>& value);
        void set_color(Color value);
    };

    // A text drawn in screen space by the camera's GUI layer.
    class GUIText : public GUIElement
    {
        TARVO_CLASS_NAMED(GUIText, GUIElement, "GUIText", "TarvoEngine", kEngineImage)
    public:
        void set_text(const Ref<String>& value);
        // An instance of the font's material, owned by the element.
        Ref<Material> get_material();
        void set_color(Color value);
    };

    class GUILayer : public Behaviour
    {
        TARVO_CLASS_NAMED(GUILayer, Behaviour, "GUILayer", "TarvoEngine", kEngineImage)
    public:
        // The GUI element drawn at a screen position for the layer's camera.
        Ref<GUIElement> HitTest(Vector3 screenPosition);
    };

    // On an "OnRenderImage" method: the filter runs after the opaque objects
    // instead of on the final image.
    class ImageEffectOpaque : public Attribute
    {
        TARVO_CLASS_NAMED(ImageEffectOpaque, Attribute, "ImageEffectOpaque", "TarvoEngine", kEngineImage)
    };

    // On an "OnRenderImage" method: the filter turns a high-range image into
    // a low-range one, so the filters after it get low-range textures.
    class ImageEffectTransformsToLDR : public Attribute
    {
        TARVO_CLASS_NAMED(ImageEffectTransformsToLDR, Attribute, "ImageEffectTransformsToLDR", "TarvoEngine", kEngineImage)
    };
}

class ScriptRegistration;

void RegisterCameraScriptClasses(ScriptRegistration& r);
