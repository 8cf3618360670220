/*
 * Carries script calls on cameras and the GUI elements to native internal calls, and registers
 * these classes with the script runtime. Apart from the Fire methods, each method holds a
 * function-local static ICall named by its full script signature; instance methods pass themselves
 * as its first argument. Numbers, flags and references travel directly, while structs go by
 * pointer to a native copy on the stack, which the helpers in the unnamed namespace fill and
 * convert back. The Fire methods run the other way: the native camera calls them while it renders,
 * and they invoke the script hooks.
 */
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Rendering/Renderer.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        // Shared by the 3D and 2D raycasts: camera, ray, distance, layer mask. The leading ::
        // picks the native Ray, since a plain Ray in this namespace is the script struct.
        typedef Ref<GameObject> RaycastCall(Ref<Camera>, ::Ray*, float, int32_t);

        // Into every getter: a property read is a few instructions on the
        // native side, and a call of its own here would cost as much.
        template<class R>
        [[gnu::always_inline]] inline R Read(const ICall<R(Ref<Camera>)>& call, Camera* camera)
        {
            return call(camera);
        }

        // One signature serves both directions: a getter's call fills the rectangle, a setter's
        // call reads it. The type therefore can't tell a get from a set; only the name given to
        // the ICall does.
        typedef void RectCall(Ref<Camera>, Rectf*);

        Rect ReadRect(const ICall<RectCall>& call, Camera* camera)
        {
            // Starts at zero, so the result is a defined, empty rectangle even if the call writes
            // nothing.
            Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
            call(camera, &rect);
            return Rect(rect.x, rect.y, rect.width, rect.height);
        }

        typedef void MatrixCall(Ref<Camera>, Matrix4x4f*);

        // Returns a copy of the native matrix. Changing the result does not change the camera.
        Matrix4x4 ReadMatrix(const ICall<MatrixCall>& call, Camera* camera)
        {
            Matrix4x4f matrix;
            // Gives the matrix defined contents before the call, so a call that leaves it alone
            // yields identity.
            matrix.SetIdentity();
            call(camera, &matrix);
            // Copies the bytes as they are. The compiler checks that both types have the same size
            // and are trivially copyable, but not that their elements come in the same order;
            // reordering the fields of one type would still compile and scramble the values.
            return std::bit_cast<Matrix4x4>(matrix);
        }

        // The counterpart of ReadRect: the script rectangle is unpacked into a native one that
        // lives only as long as the call.
        void WriteRect(const ICall<RectCall>& call, Camera* camera, Rect value)
        {
            Rectf rect(value.get_x(), value.get_y(), value.get_width(), value.get_height());
            call(camera, &rect);
        }

        // The first vector is the input, the second the output. Both have the same type, so
        // swapping them would compile.
        typedef void PointCall(Ref<Camera>, Vector3f*, Vector3f*);

        // Knows nothing of the spaces involved: the ICall passed in decides them.
        // WorldToScreenPoint and ScreenToWorldPoint run the same code here and differ only in the
        // name they bind.
        Vector3 ConvertPoint(const ICall<PointCall>& call, Camera* camera, Vector3 position)
        {
            Vector3f point = ToNative(position);
            Vector3f result(0.0f, 0.0f, 0.0f);
            call(camera, &point, &result);
            return FromNative(result);
        }

        // Like PointCall, but the output is a native ray.
        typedef void PointToRayCall(Ref<Camera>, Vector3f*, ::Ray*);

        Ray PointToRay(const ICall<PointToRayCall>& call, Camera* camera, Vector3 position)
        {
            Vector3f point = ToNative(position);
            ::Ray ray{};
            call(camera, &point, &ray);
            // The same byte copy as for matrices: the script and native rays must keep equal size
            // and field order. RaycastTry relies on this in the other direction.
            return std::bit_cast<Ray>(ray);
        }

        // Reads the hook once, so the delegate tested is also the one invoked, even if a handler
        // reassigns the hook while it runs. With no handlers set, nothing happens.
        void FireCameraHook(const StaticRef<CameraCallback>& hook, const Ref<Camera>& camera)
        {
            if (Ref<CameraCallback> handlers = hook.Get())
                handlers->Invoke(camera);
        }
    }

    Ref<Camera> Camera::get_current()
    {
        // Built on the first call and reused afterwards. The text must match the registered
        // internal call exactly, parameter types included; the compiler can't check it against the
        // C++ signature beside it.
        static ICall<Ref<Camera>()> s_Call{ "TarvoEngine.Camera::get_current()" };
        return s_Call();
    }

    // The three Fire methods differ only in the hook they pass. The camera comes as an argument
    // because the hooks are static and shared by all cameras: a handler must look at it to know
    // which one is rendering.
    void Camera::FireOnPreCull(const Ref<Camera>& camera) { FireCameraHook(onPreCull, camera); }
    void Camera::FireOnPreRender(const Ref<Camera>& camera) { FireCameraHook(onPreRender, camera); }
    void Camera::FireOnPostRender(const Ref<Camera>& camera) { FireCameraHook(onPostRender, camera); }

    // The parameter is a plain Object, but the bound signature names RenderTexture, so the caller
    // must see to it that a non-null value is one.
    void Camera::set_targetTexture(const Ref<Object>& value)
    {
        static ICall<void(Ref<Camera>, Ref<Object>)> s_Call{ "TarvoEngine.Camera::set_targetTexture(TarvoEngine.RenderTexture)" };
        s_Call(this, value);
    }

    float Camera::get_depth()
    {
        static ICall<float(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_depth()" };
        return Read(s_Call, this);
    }

    void Camera::set_cullingMask(int32_t value)
    {
        static ICall<void(Ref<Camera>, int32_t)> s_Call{ "TarvoEngine.Camera::set_cullingMask(System.Int32)" };
        s_Call(this, value);
    }

    void Camera::set_backgroundColor(Color value)
    {
        // Struct properties bind to INTERNAL_ names that take the struct by reference, hence the &
        // after Color and the pointer in the C++ signature.
        static ICall<void(Ref<Camera>, ColorRGBAf*)> s_Call{ "TarvoEngine.Camera::INTERNAL_set_backgroundColor(TarvoEngine.Color&)" };
        // A named local is needed because the call takes an address; it also turns the script
        // color into the native one.
        ColorRGBAf color = ToNative(value);
        s_Call(this, &color);
    }

    void Camera::set_clearFlags(CameraClearFlags value)
    {
        static ICall<void(Ref<Camera>, int32_t)> s_Call{ "TarvoEngine.Camera::set_clearFlags(TarvoEngine.CameraClearFlags)" };
        // The enum is declared over int32_t, so the cast loses nothing: SolidColor crosses as 2.
        s_Call(this, static_cast<int32_t>(value));
    }

    int32_t Camera::get_targetDisplay()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_targetDisplay()" };
        return Read(s_Call, this);
    }

    void Camera::Render()
    {
        static ICall<void(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::Render()" };
        s_Call(this);
    }

    void Camera::set_useOcclusionCulling(bool value)
    {
        static ICall<void(Ref<Camera>, bool)> s_Call{ "TarvoEngine.Camera::set_useOcclusionCulling(System.Boolean)" };
        s_Call(this, value);
    }

    Vector3 Camera::WorldToScreenPoint(Vector3 position)
    {
        // INTERNAL_CALL_ names list the camera among their parameters, while property names such
        // as get_depth() leave it out. In the C++ signature it comes first either way.
        static ICall<PointCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)" };
        return ConvertPoint(s_Call, this, position);
    }

    Vector3 Camera::ViewportToWorldPoint(Vector3 position)
    {
        static ICall<PointCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)" };
        return ConvertPoint(s_Call, this, position);
    }

    Vector3 Camera::ScreenToViewportPoint(Vector3 position)
    {
        static ICall<PointCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)" };
        return ConvertPoint(s_Call, this, position);
    }

    Ray Camera::ViewportPointToRay(Vector3 position)
    {
        // The last parameter, Ray&, is the output that PointToRay hands back.
        static ICall<PointToRayCall> s_Call{
            "TarvoEngine.Camera::INTERNAL_CALL_ViewportPointToRay(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Ray&)" };
        return PointToRay(s_Call, this, position);
    }

    // Nothing is cached on this side: each read asks the native side again, so the answer can
    // change between two calls. Code that needs one camera throughout should keep the result.
    Ref<Camera> Camera::get_main()
    {
        static ICall<Ref<Camera>()> s_Call{ "TarvoEngine.Camera::get_main()" };
        return s_Call();
    }

    int32_t Camera::get_allCamerasCount()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Camera::get_allCamerasCount()" };
        return s_Call();
    }

    // The caller provides the array, and it can't be swapped for a longer one here because only a
    // reference to it is passed on. Size it from get_allCamerasCount, then read just as many
    // entries as the returned count.
    int32_t Camera::GetAllCameras(const Ref<Array<Ref<Camera>>>& cameras)
    {
        static ICall<int32_t(Ref<Array<Ref<Camera>>>)> s_Call{ "TarvoEngine.Camera::GetAllCameras(TarvoEngine.Camera[])" };
        return s_Call(cameras);
    }

    // Comes back as a plain Object, matching the setter; a caller that needs the render texture
    // itself has to cast.
    Ref<Object> Camera::get_targetTexture()
    {
        static ICall<Ref<Object>(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_targetTexture()" };
        return Read(s_Call, this);
    }

    // In pixels, where get_rect gives fractions of the target. The two getters share all their
    // code but the bound name.
    Rect Camera::get_pixelRect()
    {
        static ICall<RectCall> s_Call{ "TarvoEngine.Camera::INTERNAL_get_pixelRect(TarvoEngine.Rect&)" };
        return ReadRect(s_Call, this);
    }

    void Camera::set_pixelRect(Rect value)
    {
        static ICall<RectCall> s_Call{ "TarvoEngine.Camera::INTERNAL_set_pixelRect(TarvoEngine.Rect&)" };
        WriteRect(s_Call, this, value);
    }

    Rect Camera::get_rect()
    {
        static ICall<RectCall> s_Call{ "TarvoEngine.Camera::INTERNAL_get_rect(TarvoEngine.Rect&)" };
        return ReadRect(s_Call, this);
    }

    // Passes the fractions on without clamping them here. On a target of 800 by 600, (0.5, 0, 0.5,
    // 1) is the right half, which in pixels is (400, 0, 400, 600).
    void Camera::set_rect(Rect value)
    {
        static ICall<RectCall> s_Call{ "TarvoEngine.Camera::INTERNAL_set_rect(TarvoEngine.Rect&)" };
        WriteRect(s_Call, this, value);
    }

    // A whole number, unlike the float width inside get_pixelRect.
    int32_t Camera::get_pixelWidth()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_pixelWidth()" };
        return Read(s_Call, this);
    }

    int32_t Camera::get_pixelHeight()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_pixelHeight()" };
        return Read(s_Call, this);
    }

    Matrix4x4 Camera::get_worldToCameraMatrix()
    {
        static ICall<MatrixCall> s_Call{ "TarvoEngine.Camera::INTERNAL_get_worldToCameraMatrix(TarvoEngine.Matrix4x4&)" };
        return ReadMatrix(s_Call, this);
    }

    Matrix4x4 Camera::get_projectionMatrix()
    {
        static ICall<MatrixCall> s_Call{ "TarvoEngine.Camera::INTERNAL_get_projectionMatrix(TarvoEngine.Matrix4x4&)" };
        return ReadMatrix(s_Call, this);
    }

    Vector3 Camera::ScreenToWorldPoint(Vector3 position)
    {
        static ICall<PointCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)" };
        return ConvertPoint(s_Call, this, position);
    }

    float Camera::get_orthographicSize()
    {
        static ICall<float(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_orthographicSize()" };
        return Read(s_Call, this);
    }

    void Camera::set_orthographicSize(float value)
    {
        static ICall<void(Ref<Camera>, float)> s_Call{ "TarvoEngine.Camera::set_orthographicSize(System.Single)" };
        s_Call(this, value);
    }

    void Camera::set_orthographic(bool value)
    {
        static ICall<void(Ref<Camera>, bool)> s_Call{ "TarvoEngine.Camera::set_orthographic(System.Boolean)" };
        s_Call(this, value);
    }

    int32_t Camera::get_eventMask()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_eventMask()" };
        return Read(s_Call, this);
    }

    int32_t Camera::get_cullingMask()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_cullingMask()" };
        return Read(s_Call, this);
    }

    float Camera::get_nearClipPlane()
    {
        static ICall<float(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_nearClipPlane()" };
        return Read(s_Call, this);
    }

    float Camera::get_farClipPlane()
    {
        static ICall<float(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_farClipPlane()" };
        return Read(s_Call, this);
    }

    // Reverses the cast in set_clearFlags: a native 3 becomes Depth. The cast checks no range, so
    // a number outside 1 to 4 would come back as a value with no name.
    CameraClearFlags Camera::get_clearFlags()
    {
        static ICall<int32_t(Ref<Camera>)> s_Call{ "TarvoEngine.Camera::get_clearFlags()" };
        return static_cast<CameraClearFlags>(Read(s_Call, this));
    }

    Ray Camera::ScreenPointToRay(Vector3 position)
    {
        static ICall<PointToRayCall> s_Call{
            "TarvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Ray&)" };
        return PointToRay(s_Call, this, position);
    }

    // Static, so the camera is an explicit argument and not this. The script ray is copied to a
    // native one first, because the call takes a pointer to it.
    Ref<GameObject> Camera::RaycastTry(const Ref<Camera>& camera, Ray ray, float distance, int32_t layerMask)
    {
        static ICall<RaycastCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_RaycastTry(TarvoEngine.Camera,TarvoEngine.Ray&,System.Single,System.Int32)" };
        ::Ray native = std::bit_cast<::Ray>(ray);
        return s_Call(camera, &native, distance, layerMask);
    }

    // Same signature and steps as RaycastTry, including the 3D ray; only the bound name sends it
    // to 2D physics.
    Ref<GameObject> Camera::RaycastTry2D(const Ref<Camera>& camera, Ray ray, float distance, int32_t layerMask)
    {
        static ICall<RaycastCall> s_Call{ "TarvoEngine.Camera::INTERNAL_CALL_RaycastTry2D(TarvoEngine.Camera,TarvoEngine.Ray&,System.Single,System.Int32)" };
        ::Ray native = std::bit_cast<::Ray>(ray);
        return s_Call(camera, &native, distance, layerMask);
    }

    Rect GUIElement::GetScreenRect(const Ref<Camera>& camera)
    {
        // Takes two objects, the element and the camera, so neither RectCall nor ReadRect fits,
        // and the zeroed rectangle and its conversion are written out here.
        static ICall<void(Ref<GUIElement>, Ref<Camera>, Rectf*)> s_Call{
            "TarvoEngine.GUIElement::INTERNAL_CALL_GetScreenRect(TarvoEngine.GUIElement,TarvoEngine.Camera,TarvoEngine.Rect&)" };
        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, camera, &rect);
        return Rect(rect.x, rect.y, rect.width, rect.height);
    }

    // As with the camera's target, the type is open in C++ while the bound signature expects a
    // Texture.
    void GUITexture::set_texture(const Ref<Object>& value)
    {
        static ICall<void(Ref<GUITexture>, Ref<Object>)> s_Call{ "TarvoEngine.GUITexture::set_texture(TarvoEngine.Texture)" };
        s_Call(this, value);
    }

    void GUITexture::set_color(Color value)
    {
        static ICall<void(Ref<GUITexture>, ColorRGBAf*)> s_Call{ "TarvoEngine.GUITexture::INTERNAL_set_color(TarvoEngine.Color&)" };
        ColorRGBAf color = ToNative(value);
        s_Call(this, &color);
    }

    void GUIText::set_text(const Ref<String>& value)
    {
        static ICall<void(Ref<GUIText>, Ref<String>)> s_Call{ "TarvoEngine.GUIText::set_text(System.String)" };
        s_Call(this, value);
    }

    Ref<Material> GUIText::get_material()
    {
        static ICall<Ref<Material>(Ref<GUIText>)> s_Call{ "TarvoEngine.GUIText::get_material()" };
        // Called directly because Read accepts only calls whose one argument is a Camera.
        return s_Call(this);
    }

    void GUIText::set_color(Color value)
    {
        static ICall<void(Ref<GUIText>, ColorRGBAf*)> s_Call{ "TarvoEngine.GUIText::INTERNAL_set_color(TarvoEngine.Color&)" };
        ColorRGBAf color = ToNative(value);
        s_Call(this, &color);
    }

    // Takes a Vector3 as the native call does, and passes the address of a converted copy.
    Ref<GUIElement> GUILayer::HitTest(Vector3 screenPosition)
    {
        static ICall<Ref<GUIElement>(Ref<GUILayer>, Vector3f*)> s_Call{ "TarvoEngine.GUILayer::INTERNAL_CALL_HitTest(TarvoEngine.GUILayer,TarvoEngine.Vector3&)" };
        Vector3f position = ToNative(screenPosition);
        return s_Call(this, &position);
    }
}

// Ties each C++ type to the namespace and name that scripts know it by, and lists the methods to
// expose. A method added to one of these classes needs its own entry here to be registered with
// the rest.
void RegisterCameraScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<ImageEffectOpaque>("TarvoEngine", "ImageEffectOpaque");
    r.Class<ImageEffectTransformsToLDR>("TarvoEngine", "ImageEffectTransformsToLDR");
    // The names are given by hand next to the enumerators, so a new clear flag needs a line here
    // as well as in the enum.
    r.Class<CameraClearFlags>("TarvoEngine", "CameraClearFlags")
        .Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    r.Class<Camera>("TarvoEngine", "Camera")
        .TARVO_METHOD(Camera, get_main)
        .TARVO_METHOD(Camera, get_current)
        .TARVO_METHOD(Camera, FireOnPreCull)
        .TARVO_METHOD(Camera, FireOnPreRender)
        .TARVO_METHOD(Camera, FireOnPostRender)
        .TARVO_METHOD(Camera, set_targetTexture)
        .TARVO_METHOD(Camera, get_depth)
        .TARVO_METHOD(Camera, set_cullingMask)
        .TARVO_METHOD(Camera, set_backgroundColor)
        .TARVO_METHOD(Camera, set_clearFlags)
        .TARVO_METHOD(Camera, get_targetDisplay)
        .TARVO_METHOD(Camera, Render)
        .TARVO_METHOD(Camera, set_useOcclusionCulling)
        .TARVO_METHOD(Camera, WorldToScreenPoint)
        .TARVO_METHOD(Camera, ViewportToWorldPoint)
        .TARVO_METHOD(Camera, ScreenToViewportPoint)
        .TARVO_METHOD(Camera, ViewportPointToRay)
        .TARVO_METHOD(Camera, get_allCamerasCount)
        .TARVO_METHOD(Camera, GetAllCameras)
        .TARVO_METHOD(Camera, get_targetTexture)
        .TARVO_METHOD(Camera, get_pixelRect)
        .TARVO_METHOD(Camera, set_pixelRect)
        .TARVO_METHOD(Camera, get_rect)
        .TARVO_METHOD(Camera, set_rect)
        .TARVO_METHOD(Camera, get_pixelWidth)
        .TARVO_METHOD(Camera, get_pixelHeight)
        .TARVO_METHOD(Camera, get_worldToCameraMatrix)
        .TARVO_METHOD(Camera, get_projectionMatrix)
        .TARVO_METHOD(Camera, ScreenToWorldPoint)
        .TARVO_METHOD(Camera, get_orthographicSize)
        .TARVO_METHOD(Camera, set_orthographicSize)
        .TARVO_METHOD(Camera, set_orthographic)
        .TARVO_METHOD(Camera, get_eventMask)
        .TARVO_METHOD(Camera, get_cullingMask)
        .TARVO_METHOD(Camera, get_nearClipPlane)
        .TARVO_METHOD(Camera, get_farClipPlane)
        .TARVO_METHOD(Camera, get_clearFlags)
        .TARVO_METHOD(Camera, ScreenPointToRay)
        .TARVO_METHOD(Camera, RaycastTry)
        .TARVO_METHOD(Camera, RaycastTry2D);
    // The delegate type is nested in Camera: its own namespace stays empty, and DeclaredIn
    // supplies the outer class, which gives "Camera+CameraCallback". The builder is kept in a
    // variable because RegisterScriptMembers adds the delegate's members to it.
    ScriptClassBuilder<CameraCallback> callback = r.Class<CameraCallback>("", "CameraCallback");
    callback.Parent<MulticastDelegate>().DeclaredIn<Camera>();
    CameraCallback::RegisterScriptMembers(callback);
    r.Class<GUIElement>("TarvoEngine", "GUIElement").TARVO_METHOD(GUIElement, GetScreenRect);
    r.Class<GUITexture>("TarvoEngine", "GUITexture").TARVO_METHOD(GUITexture, set_texture).TARVO_METHOD(GUITexture, set_color);
    r.Class<GUIText>("TarvoEngine", "GUIText").TARVO_METHOD(GUIText, set_text).TARVO_METHOD(GUIText, get_material).TARVO_METHOD(GUIText, set_color);
    r.Class<GUILayer>("TarvoEngine", "GUILayer").TARVO_METHOD(GUILayer, HitTest);
}
