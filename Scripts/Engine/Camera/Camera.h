#pragma once
// "TarvoEngine.Camera", "TarvoEngine.GUILayer" and "TarvoEngine.GUIElement":
// the members the mouse-event sender and the pixel camera kit call, and the
// two attributes that place an image effect. The camera module binds those
// of the pixel camera kit; the others' native side comes with the camera
// module's script interface.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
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

    class Camera : public Behaviour
    {
        TARVO_CLASS_NAMED(Camera, Behaviour, "Camera", "TarvoEngine", kEngineImage)
    public:
        // The first enabled camera tagged as the main one, or null.
        static Ref<Camera> get_main();
        static int32_t get_allCamerasCount();
        // Fills cameras in camera-list order; the count filled.
        static int32_t GetAllCameras(const Ref<Array<Ref<Camera>>>& cameras);

        // The render texture drawn into, or null for the screen.
        Ref<Object> get_targetTexture();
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
