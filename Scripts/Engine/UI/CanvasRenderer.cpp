/*
 * Hands a UI element's drawing state, such as its color, clipping, materials, textures and mesh,
 * to the engine's canvas renderer through internal calls. Each call is a function-local static
 * looked up by its full script name. Structs travel by address through a native copy on the stack,
 * and vertex lists travel as plain objects. SetMaterialAndTexture is composed from the single
 * setters and depends on their order, and SplitUIVertexStreams adds an index step to
 * SplitUIVertexStreamsNoIndices. The default vertex is built here too, during static
 * initialization.
 */
#include "Scripts/Engine/UI/CanvasRenderer.h"

#include <algorithm>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TarvoEngine
{
    namespace
    {
        // The internal calls declare their lists as System.Object, so every list type is passed as
        // a bare object reference. Element types are checked only by the public methods'
        // parameters.
        typedef Ref<ScriptObject> AnyList;
    }

    void CanvasRenderer::SetColor(Color color)
    {
        // The name declares the color by reference, hence the pointer here. The instance is listed
        // in the name as well, unlike in the plain calls such as Clear.
        static ICall<void(Ref<CanvasRenderer>, ColorRGBAf*)> s_Call{
            "TarvoEngine.CanvasRenderer::INTERNAL_CALL_SetColor(TarvoEngine.CanvasRenderer,TarvoEngine.Color&)" };
        // The pointer refers to this local, so it is valid only until the method returns.
        ColorRGBAf native = ToNative(color);
        s_Call(this, &native);
    }

    Color CanvasRenderer::GetColor()
    {
        static ICall<void(Ref<CanvasRenderer>, ColorRGBAf*)> s_Call{
            "TarvoEngine.CanvasRenderer::INTERNAL_CALL_GetColor(TarvoEngine.CanvasRenderer,TarvoEngine.Color&)" };
        // Gives the engine initialized storage to write into; the result is whatever it holds
        // after the call.
        ColorRGBAf native(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &native);
        return std::bit_cast<Color>(native);
    }

    void CanvasRenderer::EnableRectClipping(Rect rect)
    {
        static ICall<void(Ref<CanvasRenderer>, Rectf*)> s_Call{
            "TarvoEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(TarvoEngine.CanvasRenderer,TarvoEngine.Rect&)" };
        // The bits are copied unchanged, so Rect and Rectf must keep the same size and field
        // order. The compiler checks only the size.
        Rectf native = std::bit_cast<Rectf>(rect);
        s_Call(this, &native);
    }

    void CanvasRenderer::DisableRectClipping()
    {
        static ICall<void(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::DisableRectClipping()" };
        s_Call(this);
    }

    void CanvasRenderer::set_hasPopInstruction(bool value)
    {
        static ICall<void(Ref<CanvasRenderer>, bool)> s_Call{ "TarvoEngine.CanvasRenderer::set_hasPopInstruction(System.Boolean)" };
        s_Call(this, value);
    }

    int32_t CanvasRenderer::get_materialCount()
    {
        static ICall<int32_t(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::get_materialCount()" };
        return s_Call(this);
    }

    void CanvasRenderer::set_materialCount(int32_t value)
    {
        // Sets how many material slots there are. SetMaterialAndTexture does this before it fills
        // slot 0.
        static ICall<void(Ref<CanvasRenderer>, int32_t)> s_Call{ "TarvoEngine.CanvasRenderer::set_materialCount(System.Int32)" };
        s_Call(this, value);
    }

    void CanvasRenderer::SetMaterial(const Ref<Material>& material, int32_t index)
    {
        static ICall<void(Ref<CanvasRenderer>, Ref<Material>, int32_t)> s_Call{ "TarvoEngine.CanvasRenderer::SetMaterial(TarvoEngine.Material,System.Int32)" };
        s_Call(this, material, index);
    }

    void CanvasRenderer::set_popMaterialCount(int32_t value)
    {
        // The pop materials have a count and a setter of their own, apart from the ordinary
        // material slots.
        static ICall<void(Ref<CanvasRenderer>, int32_t)> s_Call{ "TarvoEngine.CanvasRenderer::set_popMaterialCount(System.Int32)" };
        s_Call(this, value);
    }

    void CanvasRenderer::SetPopMaterial(const Ref<Material>& material, int32_t index)
    {
        static ICall<void(Ref<CanvasRenderer>, Ref<Material>, int32_t)> s_Call{
            "TarvoEngine.CanvasRenderer::SetPopMaterial(TarvoEngine.Material,System.Int32)" };
        s_Call(this, material, index);
    }

    void CanvasRenderer::SetTexture(const Ref<Texture>& texture)
    {
        static ICall<void(Ref<CanvasRenderer>, Ref<Texture>)> s_Call{ "TarvoEngine.CanvasRenderer::SetTexture(TarvoEngine.Texture)" };
        s_Call(this, texture);
    }

    void CanvasRenderer::SetAlphaTexture(const Ref<Texture>& texture)
    {
        static ICall<void(Ref<CanvasRenderer>, Ref<Texture>)> s_Call{ "TarvoEngine.CanvasRenderer::SetAlphaTexture(TarvoEngine.Texture)" };
        s_Call(this, texture);
    }

    void CanvasRenderer::SetMesh(const Ref<Mesh>& mesh)
    {
        static ICall<void(Ref<CanvasRenderer>, Ref<Mesh>)> s_Call{ "TarvoEngine.CanvasRenderer::SetMesh(TarvoEngine.Mesh)" };
        s_Call(this, mesh);
    }

    void CanvasRenderer::Clear()
    {
        static ICall<void(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::Clear()" };
        s_Call(this);
    }

    bool CanvasRenderer::get_cull()
    {
        static ICall<bool(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::get_cull()" };
        return s_Call(this);
    }

    void CanvasRenderer::set_cull(bool value)
    {
        static ICall<void(Ref<CanvasRenderer>, bool)> s_Call{ "TarvoEngine.CanvasRenderer::set_cull(System.Boolean)" };
        s_Call(this, value);
    }

    int32_t CanvasRenderer::get_absoluteDepth()
    {
        static ICall<int32_t(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::get_absoluteDepth()" };
        return s_Call(this);
    }

    bool CanvasRenderer::get_hasMoved()
    {
        static ICall<bool(Ref<CanvasRenderer>)> s_Call{ "TarvoEngine.CanvasRenderer::get_hasMoved()" };
        return s_Call(this);
    }

    void CanvasRenderer::SetMaterialAndTexture(const Ref<Material>& material, const Ref<Texture>& texture)
    {
        // Makes sure slot 0 exists before it is written, without dropping slots already in use: a
        // count of 0 becomes 1, and a count of 3 stays 3. Materials in the slots above 0 are not
        // touched.
        set_materialCount(std::max(1, get_materialCount()));
        SetMaterial(material, 0);
        SetTexture(texture);
    }

    void CanvasRenderer::SplitUIVertexStreamsNoIndices(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions,
        const Ref<List<Color32>>& colors, const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals,
        const Ref<List<Vector4>>& tangents)
    {
        // All seven parameters have the same type here, so swapping two lists would still compile.
        // Their order has to follow the call's: vertices, positions, colors, the two uv sets,
        // normals, tangents.
        static ICall<void(AnyList, AnyList, AnyList, AnyList, AnyList, AnyList, AnyList)> s_Call{
            "TarvoEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,System.Object,System.Object,System.Object,System.Object,System.Object,"
            "System.Object)" };
        s_Call(verts, positions, colors, uv0S, uv1S, normals, tangents);
    }

    void CanvasRenderer::SplitUIVertexStreams(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions, const Ref<List<Color32>>& colors,
        const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals, const Ref<List<Vector4>>& tangents,
        const Ref<List<int32_t>>& indices)
    {
        // The vertex attributes are split first. The indices go through a second call that needs
        // only the vertex list and the index list.
        SplitUIVertexStreamsNoIndices(verts, positions, colors, uv0S, uv1S, normals, tangents);
        // The string is the lookup key, so its spelling has to match the registered name letter
        // for letter.
        static ICall<void(AnyList, AnyList)> s_Call{ "TarvoEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)" };
        s_Call(verts, indices);
    }

    void CanvasRenderer::CreateUIVertexStream(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions, const Ref<List<Color32>>& colors,
        const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals, const Ref<List<Vector4>>& tangents,
        const Ref<List<int32_t>>& indices)
    {
        // Takes the same lists in the same order as SplitUIVertexStreams, but in a single call
        // with the indices as the eighth argument.
        static ICall<void(AnyList, AnyList, AnyList, AnyList, AnyList, AnyList, AnyList, AnyList)> s_Call{
            "TarvoEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,System.Object,System.Object,System.Object,System.Object,System.Object,"
            "System.Object,System.Object)" };
        s_Call(verts, positions, colors, uv0S, uv1S, normals, tangents, indices);
    }

    // Initialized at run time before main's work begins, in an order not fixed against other
    // source files, so static initializers elsewhere must not read it. It is not const, so a write
    // to it changes the default for later users.
    UIVertex UIVertex::simpleVert = UIVertex::MakeSimple();

    UIVertex UIVertex::MakeSimple()
    {
        // The empty braces value-initialize the vertex before the three fields below get their
        // defaults.
        UIVertex vertex{};
        // Faces along -z, towards a viewer who looks along +z.
        vertex.normal = Vector3(0.0f, 0.0f, -1.0f);
        vertex.color = Color32(255, 255, 255, 255);
        // The tangent runs along +x, and w carries the sign of the third axis. By the usual rule,
        // cross(normal, tangent) is (0, -1, 0), and multiplying by -1 gives +y.
        vertex.tangent = Vector4(1.0f, 0.0f, 0.0f, -1.0f);
        return vertex;
    }
}
