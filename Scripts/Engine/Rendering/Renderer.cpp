/*
 * Connects the script-side rendering classes, from materials and renderers to sprites and mesh
 * drawing, to their native internal calls, and registers them with the script runtime. Methods
 * that make a native call hold a function-local static call object, built on first use from a
 * signature string that names the entry and its parameter types. Value structs cross by address
 * through locals, while objects go as references. Material overloads that take a property name
 * turn it into an integer ID and continue in the ID overload or an Impl method. The registration
 * function pairs methods, enum values and fields with script names.
 */
#include "Scripts/Engine/Rendering/Renderer.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Shader.h"

namespace TarvoEngine
{
    namespace
    {
        // The mainTexture and color accessors are tied to these two property names; other
        // properties need the overloads that take a name or an ID.
        constexpr const char* kMainTextureProperty = "_MainTex";
        constexpr const char* kMainColorProperty = "_Color";

        // Turns a property name into the integer that the native calls expect. A few methods below
        // call Shader::PropertyToID directly instead, with the same result.
        int32_t MaterialPropertyID(const Ref<String>& name) { return Shader::PropertyToID(name); }
        // Builds a script string and looks it up on every call, since nothing is cached here. Code
        // that sets the offset or scale often can resolve the ID once and use the ID overloads.
        int32_t MainTextureID() { return MaterialPropertyID(String::NewFromUTF8(kMainTextureProperty)); }

        // A function type rather than a pointer, because ICall takes a signature as its template
        // argument. Offset and scale share it, as both send a material, a property ID and two
        // floats.
        typedef void TexturePairCall(Ref<Material>, int32_t, Vector2f*);

        // Common tail of SetTextureOffset and SetTextureScale. The call object passed in decides
        // which of the two is written, so each caller keeps its own static one.
        void WriteTexturePair(const ICall<TexturePairCall>& call, Material* material, int32_t nameID, Vector2 value)
        {
            Vector2f pair = ToNative(value);
            call(RefTo(material), nameID, &pair);
        }
    }

    // Builds the material from a shader. The native entry lists the new material as an ordinary
    // first parameter, which is why `this` is wrapped in a reference and passed explicitly.
    void Material::Ctor(const Ref<Shader>& shader) { Internal_CreateWithShader(RefTo(this), shader); }

    void Material::Internal_CreateWithShader(const Ref<Material>& self, const Ref<Shader>& shader)
    {
        static ICall<void(Ref<Material>, Ref<Shader>)> s_Call{ "TarvoEngine.Material::Internal_CreateWithShader(TarvoEngine.Material,TarvoEngine.Shader)" };
        s_Call(self, shader);
    }

    // Follows the same path as the shader constructor, with another material as the source. The
    // type of the argument alone picks between the two.
    void Material::Ctor(const Ref<Material>& source) { Internal_CreateWithMaterial(RefTo(this), source); }

    void Material::Internal_CreateWithMaterial(const Ref<Material>& self, const Ref<Material>& source)
    {
        static ICall<void(Ref<Material>, Ref<Material>)> s_Call{ "TarvoEngine.Material::Internal_CreateWithMaterial(TarvoEngine.Material,TarvoEngine.Material)" };
        s_Call(self, source);
    }

    // SetFloat with a property name resolves the ID and ends here.
    void Material::SetFloatImpl(int32_t nameID, float value)
    {
        static ICall<void(Ref<Material>, int32_t, float)> s_Call{ "TarvoEngine.Material::SetFloatImpl(System.Int32,System.Single)" };
        s_Call(this, nameID, value);
    }

    // Goes through the name overload, so one write makes a string, looks up its ID and then calls
    // native code.
    void Material::set_color(Color color) { SetColor(String::NewFromUTF8(kMainColorProperty), color); }
    Color Material::get_color() { return GetColor(String::NewFromUTF8(kMainColorProperty)); }
    void Material::SetFloat(const Ref<String>& propertyName, float value) { SetFloatImpl(MaterialPropertyID(propertyName), value); }

    // Goes straight to the SetIntImpl entry, without a separate C++ Impl method in between as the
    // float path has.
    void Material::SetInt(int32_t nameID, int32_t value)
    {
        static ICall<void(Ref<Material>, int32_t, int32_t)> s_Call{ "TarvoEngine.Material::SetIntImpl(System.Int32,System.Int32)" };
        s_Call(this, nameID, value);
    }

    // The resolved ID is an int32_t, so this selects the overload above and does not call itself.
    void Material::SetInt(const Ref<String>& propertyName, int32_t value) { SetInt(MaterialPropertyID(propertyName), value); }

    Color Material::GetColor(int32_t nameID)
    {
        static ICall<void(Ref<Material>, int32_t, ColorRGBAf*)> s_Call{
            "TarvoEngine.Material::INTERNAL_CALL_GetColorImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Color&)" };
        // Starts as transparent black, so the result is defined even if the call leaves the output
        // untouched.
        ColorRGBAf value(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, nameID, &value);
        // Copies the bytes unchanged. It compiles only while both colour types have the same size
        // and are trivially copyable, and the channels must also stay in the same order.
        return std::bit_cast<Color>(value);
    }

    Color Material::GetColor(const Ref<String>& propertyName) { return GetColor(MaterialPropertyID(propertyName)); }

    // Asks the native side each time and keeps no answer, so the result reflects the material at
    // the moment of the call.
    bool Material::HasProperty(int32_t nameID)
    {
        static ICall<bool(Ref<Material>, int32_t)> s_Call{ "TarvoEngine.Material::HasProperty(System.Int32)" };
        return s_Call(this, nameID);
    }

    bool Material::HasProperty(const Ref<String>& propertyName) { return HasProperty(MaterialPropertyID(propertyName)); }

    void Material::SetTextureOffset(int32_t nameID, Vector2 offset)
    {
        // Static per method: the offset and scale setters have the same C++ signature but
        // different entry names, so they cannot share one call object.
        static ICall<TexturePairCall> s_Call{ "TarvoEngine.Material::INTERNAL_CALL_SetTextureOffsetImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector2&)" };
        WriteTexturePair(s_Call, this, nameID, offset);
    }

    void Material::SetTextureOffset(const Ref<String>& propertyName, Vector2 offset) { SetTextureOffset(MaterialPropertyID(propertyName), offset); }

    void Material::SetTextureScale(int32_t nameID, Vector2 scale)
    {
        static ICall<TexturePairCall> s_Call{ "TarvoEngine.Material::INTERNAL_CALL_SetTextureScaleImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector2&)" };
        WriteTexturePair(s_Call, this, nameID, scale);
    }

    void Material::SetTextureScale(const Ref<String>& propertyName, Vector2 scale) { SetTextureScale(MaterialPropertyID(propertyName), scale); }

    // The native entry used here returns scale and offset together in one four-float vector, and
    // only the second half is kept.
    Vector2 Material::GetTextureOffset(int32_t nameID)
    {
        static ICall<void(Ref<Material>, int32_t, Vector4f*)> s_Call{
            "TarvoEngine.Material::INTERNAL_CALL_GetTextureScaleAndOffsetImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Vector4&)" };
        Vector4f scaleAndOffset(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, nameID, &scaleAndOffset);
        // The scale sits in x and y, the offset in z and w. A native result of (2, 3, 0.5, 0.25)
        // gives the offset (0.5, 0.25), and the scale of 2 and 3 is dropped.
        return FromNative(Vector2f(scaleAndOffset.z, scaleAndOffset.w));
    }

    Vector2 Material::GetTextureOffset(const Ref<String>& propertyName) { return GetTextureOffset(MaterialPropertyID(propertyName)); }
    // Uses the ID overload directly, so the _MainTex name is looked up once per call.
    void Material::set_mainTextureOffset(Vector2 offset) { SetTextureOffset(MainTextureID(), offset); }
    void Material::set_mainTextureScale(Vector2 scale) { SetTextureScale(MainTextureID(), scale); }

    // This material is the destination and goes first. Both arguments have the same type, so
    // swapping them would compile and copy the wrong way.
    void Material::CopyPropertiesFromMaterial(const Ref<Material>& source)
    {
        static ICall<void(Ref<Material>, Ref<Material>)> s_Call{ "TarvoEngine.Material::CopyPropertiesFromMaterial(TarvoEngine.Material)" };
        s_Call(this, source);
    }

    // The name lookup happens here and GetTextureImpl does the read; get_mainTexture ends in the
    // same place.
    Ref<Texture> Material::GetTexture(const Ref<String>& propertyName) { return GetTextureImpl(MaterialPropertyID(propertyName)); }
    void Material::SetTexture(const Ref<String>& propertyName, const Ref<Texture>& texture) { SetTextureImpl(MaterialPropertyID(propertyName), texture); }

    // Keywords stay strings all the way to native code; unlike property names, they are not turned
    // into IDs.
    void Material::EnableKeyword(const Ref<String>& keyword)
    {
        static ICall<void(Ref<Material>, Ref<String>)> s_Call{ "TarvoEngine.Material::EnableKeyword(System.String)" };
        s_Call(this, keyword);
    }

    void Material::DisableKeyword(const Ref<String>& keyword)
    {
        static ICall<void(Ref<Material>, Ref<String>)> s_Call{ "TarvoEngine.Material::DisableKeyword(System.String)" };
        s_Call(this, keyword);
    }

    // The int32_t from PropertyToID selects the ID overload below, so this does not recurse.
    void Material::SetColor(const Ref<String>& propertyName, Color color) { SetColor(Shader::PropertyToID(propertyName), color); }

    void Material::SetColor(int32_t nameID, Color color)
    {
        // The INTERNAL_CALL_ entries of instance methods list the object as a parameter in the
        // signature text, while entries such as INTERNAL_set_color leave it out. The C++ call type
        // puts the object first in both cases.
        static ICall<void(Ref<Material>, int32_t, ColorRGBAf*)> s_Call{
            "TarvoEngine.Material::INTERNAL_CALL_SetColorImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Color&)" };
        ColorRGBAf value = ToNative(color);
        s_Call(this, nameID, &value);
    }

    int32_t Material::get_passCount()
    {
        static ICall<int32_t(Ref<Material>)> s_Call{ "TarvoEngine.Material::get_passCount()" };
        return s_Call(this);
    }

    // Activates the pass that immediate GL drawing then uses, so it belongs before GL::Begin. The
    // native result is returned as it is, and the pass index is not checked against get_passCount
    // here.
    bool Material::SetPass(int32_t pass)
    {
        static ICall<bool(Ref<Material>, int32_t)> s_Call{ "TarvoEngine.Material::SetPass(System.Int32)" };
        return s_Call(this, pass);
    }

    // Spells out the lookup that MainTextureID wraps and gets the same ID.
    Ref<Texture> Material::get_mainTexture() { return GetTextureImpl(Shader::PropertyToID(String::NewFromUTF8(kMainTextureProperty))); }

    void Material::set_mainTexture(const Ref<Texture>& texture) { SetTextureImpl(Shader::PropertyToID(String::NewFromUTF8(kMainTextureProperty)), texture); }

    // Shared end point for texture reads, whether they start from a property name or from
    // mainTexture.
    Ref<Texture> Material::GetTextureImpl(int32_t nameID)
    {
        static ICall<Ref<Texture>(Ref<Material>, int32_t)> s_Call{ "TarvoEngine.Material::GetTextureImpl(System.Int32)" };
        return s_Call(this, nameID);
    }

    // Shared end point for texture writes. The reference is passed on as it is, with no null check
    // at this level.
    void Material::SetTextureImpl(int32_t nameID, const Ref<Texture>& texture)
    {
        static ICall<void(Ref<Material>, int32_t, Ref<Texture>)> s_Call{ "TarvoEngine.Material::SetTextureImpl(System.Int32,TarvoEngine.Texture)" };
        s_Call(this, nameID, texture);
    }

    // Writes one point per call, so filling 10 points takes 10 calls with indices 0 to 9. The
    // index goes to native code without a range check here.
    void LineRenderer::SetPosition(int32_t index, Vector3 position)
    {
        static ICall<void(Ref<LineRenderer>, int32_t, Vector3f*)> s_Call{
            "TarvoEngine.LineRenderer::INTERNAL_CALL_SetPosition(TarvoEngine.LineRenderer,System.Int32,TarvoEngine.Vector3&)" };
        Vector3f native = ToNative(position);
        s_Call(this, index, &native);
    }

    // Static, so the call carries the ID alone and no object reference comes first.
    int32_t SortingLayer::GetLayerValueFromID(int32_t id)
    {
        static ICall<int32_t(int32_t)> s_Call{ "TarvoEngine.SortingLayer::GetLayerValueFromID(System.Int32)" };
        return s_Call(id);
    }

    // The flag is read from native code every time; this method keeps no copy that could go stale.
    bool Renderer::get_enabled()
    {
        static ICall<bool(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_enabled()" };
        return s_Call(this);
    }

    void Renderer::set_enabled(bool value)
    {
        static ICall<void(Ref<Renderer>, bool)> s_Call{ "TarvoEngine.Renderer::set_enabled(System.Boolean)" };
        s_Call(this, value);
    }

    void Renderer::set_shadowCastingMode(Rendering::ShadowCastingMode value)
    {
        // The signature text names the enum type, but the C++ call type uses int32_t. The text
        // identifies the entry and the cast supplies the number, so a change to the enum's
        // underlying type has to be carried through here.
        static ICall<void(Ref<Renderer>, int32_t)> s_Call{ "TarvoEngine.Renderer::set_shadowCastingMode(TarvoEngine.Rendering.ShadowCastingMode)" };
        s_Call(this, static_cast<int32_t>(value));
    }

    // Boolean shortcut over the mode enum: true becomes On and false becomes Off. It replaces a
    // TwoSided or ShadowsOnly setting, so callers that need those must use set_shadowCastingMode.
    void Renderer::set_castShadows(bool value) { set_shadowCastingMode(value ? Rendering::ShadowCastingMode::On : Rendering::ShadowCastingMode::Off); }

    void Renderer::set_receiveShadows(bool value)
    {
        static ICall<void(Ref<Renderer>, bool)> s_Call{ "TarvoEngine.Renderer::set_receiveShadows(System.Boolean)" };
        s_Call(this, value);
    }

    // Uses a different native entry from set_sharedMaterial. Any difference in what the renderer
    // ends up holding is decided on the native side, so the two should not be swapped casually.
    void Renderer::set_material(const Ref<Material>& material)
    {
        static ICall<void(Ref<Renderer>, Ref<Material>)> s_Call{ "TarvoEngine.Renderer::set_material(TarvoEngine.Material)" };
        s_Call(this, material);
    }

    // The name and ID accessors are independent native calls; no conversion between a layer's name
    // and its ID takes place in this class's code here.
    Ref<String> Renderer::get_sortingLayerName()
    {
        static ICall<Ref<String>(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_sortingLayerName()" };
        return s_Call(this);
    }

    void Renderer::set_sortingLayerName(const Ref<String>& name)
    {
        static ICall<void(Ref<Renderer>, Ref<String>)> s_Call{ "TarvoEngine.Renderer::set_sortingLayerName(System.String)" };
        s_Call(this, name);
    }

    // Reads through its own entry, separate from get_sharedMaterial, and keeps no reference on the
    // script side between calls.
    Ref<Material> Renderer::get_material()
    {
        static ICall<Ref<Material>(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_material()" };
        return s_Call(this);
    }

    Ref<Material> Renderer::get_sharedMaterial()
    {
        static ICall<Ref<Material>(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_sharedMaterial()" };
        return s_Call(this);
    }

    void Renderer::set_sharedMaterial(const Ref<Material>& material)
    {
        static ICall<void(Ref<Renderer>, Ref<Material>)> s_Call{ "TarvoEngine.Renderer::set_sharedMaterial(TarvoEngine.Material)" };
        s_Call(this, material);
    }

    // The whole set of materials travels as one script array. Neither this getter nor its setter
    // offers access to a single slot.
    Ref<Array<Ref<Material>>> Renderer::get_sharedMaterials()
    {
        static ICall<Ref<Array<Ref<Material>>>(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_sharedMaterials()" };
        return s_Call(this);
    }

    void Renderer::set_sharedMaterials(const Ref<Array<Ref<Material>>>& materials)
    {
        // An array parameter is written with [] after the element type in the signature text, and
        // matches Ref<Array<...>> in the C++ call type.
        static ICall<void(Ref<Renderer>, Ref<Array<Ref<Material>>>)> s_Call{ "TarvoEngine.Renderer::set_sharedMaterials(TarvoEngine.Material[])" };
        s_Call(this, materials);
    }

    int32_t Renderer::get_sortingLayerID()
    {
        static ICall<int32_t(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_sortingLayerID()" };
        return s_Call(this);
    }

    // The ID is forwarded without checking that such a layer exists.
    void Renderer::set_sortingLayerID(int32_t id)
    {
        static ICall<void(Ref<Renderer>, int32_t)> s_Call{ "TarvoEngine.Renderer::set_sortingLayerID(System.Int32)" };
        s_Call(this, id);
    }

    int32_t Renderer::get_sortingOrder()
    {
        static ICall<int32_t(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_sortingOrder()" };
        return s_Call(this);
    }

    // Accepts the full signed 32-bit range, negative values included, and sends it on without
    // clamping.
    void Renderer::set_sortingOrder(int32_t order)
    {
        static ICall<void(Ref<Renderer>, int32_t)> s_Call{ "TarvoEngine.Renderer::set_sortingOrder(System.Int32)" };
        s_Call(this, order);
    }

    // The object reference is typed as SkinnedMeshRenderer, not Renderer, to match the class named
    // in the entry.
    Ref<Mesh> SkinnedMeshRenderer::get_sharedMesh()
    {
        static ICall<Ref<Mesh>(Ref<SkinnedMeshRenderer>)> s_Call{ "TarvoEngine.SkinnedMeshRenderer::get_sharedMesh()" };
        return s_Call(this);
    }

    // Takes the texture as an explicit parameter because the method is static. RenderTexture is
    // registered with an Internal_GetWidth of its own, so this one belongs to Texture alone.
    int32_t Texture::Internal_GetWidth(const Ref<Texture>& texture)
    {
        static ICall<int32_t(Ref<Texture>)> s_Call{ "TarvoEngine.Texture::Internal_GetWidth(TarvoEngine.Texture)" };
        return s_Call(texture);
    }

    int32_t Texture::Internal_GetHeight(const Ref<Texture>& texture)
    {
        static ICall<int32_t(Ref<Texture>)> s_Call{ "TarvoEngine.Texture::Internal_GetHeight(TarvoEngine.Texture)" };
        return s_Call(texture);
    }

    // Each shorter overload adds one default and calls the next longer one, so every default is
    // written in a single place. Create(texture, rect, pivot) ends up with 100 pixels per unit,
    // extrude 0, a Tight mesh and a border of four zeros.
    Ref<Sprite> Sprite::Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot) { return Create(texture, rect, pivot, 100.0f); }

    Ref<Sprite> Sprite::Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    {
        // The unsigned literal matches the uint32_t extrude parameter, which selects the
        // five-parameter overload.
        return Create(texture, rect, pivot, pixelsPerUnit, 0u);
    }

    Ref<Sprite> Sprite::Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude)
    {
        return Create(texture, rect, pivot, pixelsPerUnit, extrude, SpriteMeshType::Tight);
    }

    // Last step of the chain before the native call; it supplies the zero border.
    Ref<Sprite> Sprite::Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude, SpriteMeshType meshType)
    {
        return Create(texture, rect, pivot, pixelsPerUnit, extrude, meshType, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }

    // The overload that reaches native code; the shorter ones above all arrive here with their
    // defaults filled in.
    Ref<Sprite> Sprite::Create(
        const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude, SpriteMeshType meshType, Vector4 border)
    {
        // The two adjacent literals join into one signature, so the break after "System.UInt32,"
        // must not gain a space or lose the comma. Parameters marked & in the text are pointers in
        // the C++ type.
        static ICall<Ref<Sprite>(Ref<Texture2D>, Rectf*, Vector2f*, float, uint32_t, int32_t, Vector4f*)> s_Call{
            "TarvoEngine.Sprite::INTERNAL_CALL_Create(TarvoEngine.Texture2D,TarvoEngine.Rect&,TarvoEngine.Vector2&,System.Single,System.UInt32,"
            "TarvoEngine.SpriteMeshType,TarvoEngine.Vector4&)" };
        // Built from the getters in x, y, width, height order instead of copying bytes, so the
        // memory layout of the script Rect does not matter here.
        Rectf nativeRect(rect.get_x(), rect.get_y(), rect.get_width(), rect.get_height());
        Vector2f nativePivot = ToNative(pivot);
        // Relies on both four-float vectors having the same size, which bit_cast enforces at
        // compile time, and the same component order, which it does not check.
        Vector4f nativeBorder = std::bit_cast<Vector4f>(border);
        return s_Call(texture, &nativeRect, &nativePivot, pixelsPerUnit, extrude, static_cast<int32_t>(meshType), &nativeBorder);
    }

    Ref<Texture2D> Sprite::get_texture()
    {
        static ICall<Ref<Texture2D>(Ref<Sprite>)> s_Call{ "TarvoEngine.Sprite::get_texture()" };
        return s_Call(this);
    }

    // Native code fills the zeroed rectangle, which is then rebuilt as a script Rect. If nothing
    // is written, the result is an empty rectangle at the origin.
    Rect Sprite::get_textureRect()
    {
        static ICall<void(Ref<Sprite>, Rectf*)> s_Call{ "TarvoEngine.Sprite::INTERNAL_get_textureRect(TarvoEngine.Rect&)" };
        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &rect);
        return Rect(rect.x, rect.y, rect.width, rect.height);
    }

    Bounds Sprite::get_bounds()
    {
        static ICall<void(Ref<Sprite>, AABB*)> s_Call{ "TarvoEngine.Sprite::INTERNAL_get_bounds(TarvoEngine.Bounds&)" };
        Bounds bounds;
        // Unlike the rectangle getters, this has no native temporary: the call writes straight
        // into the script Bounds through an AABB pointer. The two types therefore have to keep the
        // same memory layout, and a field changed in one must be changed in the other.
        s_Call(this, reinterpret_cast<AABB*>(&bounds));
        return bounds;
    }

    Ref<Texture2D> Sprite::get_associatedAlphaSplitTexture()
    {
        static ICall<Ref<Texture2D>(Ref<Sprite>)> s_Call{ "TarvoEngine.Sprite::get_associatedAlphaSplitTexture()" };
        return s_Call(this);
    }

    // Reads through its own entry, separate from get_textureRect, and converts the result field by
    // field in the same way.
    Rect Sprite::get_rect()
    {
        static ICall<void(Ref<Sprite>, Rectf*)> s_Call{ "TarvoEngine.Sprite::INTERNAL_get_rect(TarvoEngine.Rect&)" };
        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &rect);
        return Rect(rect.x, rect.y, rect.width, rect.height);
    }

    float Sprite::get_pixelsPerUnit()
    {
        static ICall<float(Ref<Sprite>)> s_Call{ "TarvoEngine.Sprite::get_pixelsPerUnit()" };
        return s_Call(this);
    }

    bool Sprite::get_packed()
    {
        static ICall<bool(Ref<Sprite>)> s_Call{ "TarvoEngine.Sprite::get_packed()" };
        return s_Call(this);
    }

    // Uses the same byte copy as Create does for its border, so the component order is kept in
    // both directions.
    Vector4 Sprite::get_border()
    {
        static ICall<void(Ref<Sprite>, Vector4f*)> s_Call{ "TarvoEngine.Sprite::INTERNAL_get_border(TarvoEngine.Vector4&)" };
        Vector4f border(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &border);
        return std::bit_cast<Vector4>(border);
    }

    Color SpriteRenderer::get_color()
    {
        static ICall<void(Ref<SpriteRenderer>, ColorRGBAf*)> s_Call{ "TarvoEngine.SpriteRenderer::INTERNAL_get_color(TarvoEngine.Color&)" };
        // Zeroed for the same reason as in Material::GetColor: an output that is not written reads
        // as transparent black.
        ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &color);
        return std::bit_cast<Color>(color);
    }

    void SpriteRenderer::set_color(Color color)
    {
        static ICall<void(Ref<SpriteRenderer>, ColorRGBAf*)> s_Call{ "TarvoEngine.SpriteRenderer::INTERNAL_set_color(TarvoEngine.Color&)" };
        ColorRGBAf value = ToNative(color);
        s_Call(this, &value);
    }

    // End point behind the sprite property. It is registered as private, next to the public
    // set_sprite, as GetSprite_INTERNAL is next to get_sprite.
    void SpriteRenderer::SetSprite_INTERNAL(const Ref<Sprite>& sprite)
    {
        static ICall<void(Ref<SpriteRenderer>, Ref<Sprite>)> s_Call{ "TarvoEngine.SpriteRenderer::SetSprite_INTERNAL(TarvoEngine.Sprite)" };
        s_Call(this, sprite);
    }

    Ref<Sprite> SpriteRenderer::GetSprite_INTERNAL()
    {
        static ICall<Ref<Sprite>(Ref<SpriteRenderer>)> s_Call{ "TarvoEngine.SpriteRenderer::GetSprite_INTERNAL()" };
        return s_Call(this);
    }

    // The argument order changes here: the public method takes the matrix before the material
    // index, the internal one takes the index first.
    void Graphics::DrawMeshNow(const Ref<Mesh>& mesh, Matrix4x4 matrix, int32_t materialIndex) { Internal_DrawMeshNow2(mesh, materialIndex, matrix); }

    // Static constructor that asks native code for the limit and stores it in
    // kMaxDrawMeshInstanceCount, so later readers of the field need no native call.
    void Graphics::StaticCtor() { kMaxDrawMeshInstanceCount = Internal_GetMaxDrawMeshInstanceCount(); }

    int32_t Graphics::Internal_GetMaxDrawMeshInstanceCount()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount()" };
        return s_Call();
    }

    void Graphics::Internal_DrawMeshNow2(const Ref<Mesh>& mesh, int32_t materialIndex, Matrix4x4 matrix)
    {
        // Comes before the native call so that the class's static state, which StaticCtor fills
        // in, is ready before anything is drawn. The method is static, so no object creation could
        // have triggered that earlier on its behalf.
        EnsureClassInitialized<Graphics>();
        static ICall<void(Ref<Mesh>, int32_t, Matrix4x4f*)> s_Call{
            "TarvoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(TarvoEngine.Mesh,System.Int32,TarvoEngine.Matrix4x4&)" };
        // The callee receives the address of this local, so the converted matrix has to live until
        // the call returns.
        Matrix4x4f native = ToNative(matrix);
        s_Call(mesh, materialIndex, &native);
    }
}

// Registers the rendering classes one builder chain at a time. TARVO_METHOD receives only a class
// and a member, so it serves members that need no further choice. Overloaded or private members
// use .Method, which takes an exact pointer, a script name and optional flags.
void RegisterRenderingScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Lights have their own registration function and are pulled in from here. The GL and render
    // pipeline functions are not called here, so they need a call of their own.
    RegisterLightScriptClasses(r);
    using Colors32 = Ref<Array<Color32>>;
    // The static size readers are registered as private beside the public get_width and
    // get_height.
    r.Class<Texture>("TarvoEngine", "Texture")
        .TARVO_METHOD(Texture, get_width)
        .TARVO_METHOD(Texture, get_height)
        .TARVO_METHOD(Texture, set_width)
        .TARVO_METHOD(Texture, set_height)
        .TARVO_METHOD(Texture, set_filterMode)
        .TARVO_METHOD(Texture, get_wrapMode)
        .TARVO_METHOD(Texture, set_wrapMode)
        .TARVO_METHOD(Texture, get_texelSize)
        .Method<&Texture::Internal_GetWidth>("Internal_GetWidth", kMethodPrivate)
        .Method<&Texture::Internal_GetHeight>("Internal_GetHeight", kMethodPrivate);
    // SetPixels32, GetPixels32, Apply and ReadPixels each have two overloads under one script
    // name. The static_cast picks one by its parameter list; without it the address of an
    // overloaded member is ambiguous and does not compile.
    r.Class<Texture2D>("TarvoEngine", "Texture2D")
        .Method<&Texture2D::Internal_Create>("Internal_Create", kMethodPrivate)
        .TARVO_METHOD(Texture2D, get_whiteTexture)
        .TARVO_METHOD(Texture2D, SetPixel)
        .TARVO_METHOD(Texture2D, GetPixelBilinear)
        .Method<static_cast<void (Texture2D::*)(const Colors32&)>(&Texture2D::SetPixels32)>("SetPixels32")
        .Method<static_cast<void (Texture2D::*)(const Colors32&, int32_t)>(&Texture2D::SetPixels32)>("SetPixels32")
        .Method<&Texture2D::SetAllPixels32>("SetAllPixels32", kMethodPrivate)
        .Method<static_cast<Colors32 (Texture2D::*)()>(&Texture2D::GetPixels32)>("GetPixels32")
        .Method<static_cast<Colors32 (Texture2D::*)(int32_t)>(&Texture2D::GetPixels32)>("GetPixels32")
        .Method<static_cast<void (Texture2D::*)()>(&Texture2D::Apply)>("Apply")
        .Method<static_cast<void (Texture2D::*)(bool, bool)>(&Texture2D::Apply)>("Apply")
        .Method<static_cast<void (Texture2D::*)(Rect, int32_t, int32_t)>(&Texture2D::ReadPixels)>("ReadPixels")
        .Method<static_cast<void (Texture2D::*)(Rect, int32_t, int32_t, bool)>(&Texture2D::ReadPixels)>("ReadPixels")
        .TARVO_METHOD(Texture2D, EncodeToPNG);
    // Names and values are paired by hand, so a new enumerator also needs a line here to be
    // registered.
    r.Class<FilterMode>("TarvoEngine", "FilterMode")
        .Value("Point", FilterMode::Point)
        .Value("Bilinear", FilterMode::Bilinear)
        .Value("Trilinear", FilterMode::Trilinear);
    r.Class<TextureWrapMode>("TarvoEngine", "TextureWrapMode").Value("Repeat", TextureWrapMode::Repeat).Value("Clamp", TextureWrapMode::Clamp);
    // Registers width and height again under its own class, together with private Internal_
    // readers and writers for them, instead of relying on Texture's entries.
    r.Class<RenderTexture>("TarvoEngine", "RenderTexture")
        .TARVO_METHOD(RenderTexture, get_width)
        .TARVO_METHOD(RenderTexture, get_height)
        .TARVO_METHOD(RenderTexture, set_width)
        .TARVO_METHOD(RenderTexture, set_height)
        .TARVO_METHOD(RenderTexture, set_depth)
        .TARVO_METHOD(RenderTexture, set_format)
        .Method<&RenderTexture::Internal_CreateRenderTexture>("Internal_CreateRenderTexture", kMethodPrivate)
        .Method<&RenderTexture::Internal_GetWidth>("Internal_GetWidth", kMethodPrivate)
        .Method<&RenderTexture::Internal_GetHeight>("Internal_GetHeight", kMethodPrivate)
        .Method<&RenderTexture::Internal_SetWidth>("Internal_SetWidth", kMethodPrivate)
        .Method<&RenderTexture::Internal_SetHeight>("Internal_SetHeight", kMethodPrivate)
        .Method<&RenderTexture::Internal_SetSRGBReadWrite>("Internal_SetSRGBReadWrite", kMethodPrivate);
    // SetColor is registered twice, by name and by ID, while SetFloat, GetTexture and SetTexture
    // are registered in their ID form. The Impl methods and the two creation helpers are private.
    r.Class<Material>("TarvoEngine", "Material")
        .Method<static_cast<void (Material::*)(const Ref<String>&, Color)>(&Material::SetColor)>("SetColor")
        .Method<static_cast<void (Material::*)(int32_t, Color)>(&Material::SetColor)>("SetColor")
        .Method<static_cast<void (Material::*)(int32_t, float)>(&Material::SetFloat)>("SetFloat")
        .TARVO_METHOD(Material, set_color)
        .TARVO_METHOD(Material, get_color)
        .TARVO_METHOD(Material, set_mainTextureOffset)
        .TARVO_METHOD(Material, set_mainTextureScale)
        .TARVO_METHOD(Material, CopyPropertiesFromMaterial)
        .TARVO_METHOD(Material, EnableKeyword)
        .TARVO_METHOD(Material, DisableKeyword)
        .TARVO_METHOD(Material, get_passCount)
        .TARVO_METHOD(Material, SetPass)
        .TARVO_METHOD(Material, get_mainTexture)
        .TARVO_METHOD(Material, set_mainTexture)
        .Method<static_cast<Ref<Texture> (Material::*)(int32_t)>(&Material::GetTexture)>("GetTexture")
        .Method<static_cast<void (Material::*)(int32_t, const Ref<Texture>&)>(&Material::SetTexture)>("SetTexture")
        .Method<&Material::Internal_CreateWithShader>("Internal_CreateWithShader", kMethodPrivate)
        .Method<&Material::Internal_CreateWithMaterial>("Internal_CreateWithMaterial", kMethodPrivate)
        .Method<&Material::SetFloatImpl>("SetFloatImpl", kMethodPrivate)
        .Method<&Material::GetTextureImpl>("GetTextureImpl", kMethodPrivate)
        .Method<&Material::SetTextureImpl>("SetTextureImpl", kMethodPrivate);
    // The script namespace here is TarvoEngine.Rendering, which matches the parameter type written
    // in the set_shadowCastingMode signature.
    r.Class<Rendering::ShadowCastingMode>("TarvoEngine.Rendering", "ShadowCastingMode")
        .Value("Off", Rendering::ShadowCastingMode::Off)
        .Value("On", Rendering::ShadowCastingMode::On)
        .Value("TwoSided", Rendering::ShadowCastingMode::TwoSided)
        .Value("ShadowsOnly", Rendering::ShadowCastingMode::ShadowsOnly);
    r.Class<SortingLayer>("TarvoEngine", "SortingLayer")
        .TARVO_METHOD(SortingLayer, GetLayerValueFromID);
    // Both set_castShadows and set_shadowCastingMode are registered, although the first only
    // forwards to the second.
    r.Class<Renderer>("TarvoEngine", "Renderer")
        .TARVO_METHOD(Renderer, get_enabled)
        .TARVO_METHOD(Renderer, set_enabled)
        .TARVO_METHOD(Renderer, set_shadowCastingMode)
        .TARVO_METHOD(Renderer, set_castShadows)
        .TARVO_METHOD(Renderer, set_receiveShadows)
        .TARVO_METHOD(Renderer, get_material)
        .TARVO_METHOD(Renderer, set_material)
        .TARVO_METHOD(Renderer, get_sortingLayerName)
        .TARVO_METHOD(Renderer, set_sortingLayerName)
        .TARVO_METHOD(Renderer, get_sharedMaterial)
        .TARVO_METHOD(Renderer, set_sharedMaterial)
        .TARVO_METHOD(Renderer, get_sharedMaterials)
        .TARVO_METHOD(Renderer, set_sharedMaterials)
        .TARVO_METHOD(Renderer, get_sortingLayerID)
        .TARVO_METHOD(Renderer, set_sortingLayerID)
        .TARVO_METHOD(Renderer, get_sortingOrder)
        .TARVO_METHOD(Renderer, set_sortingOrder);
    // Adds no methods of its own; the entry makes the type itself known to the registration.
    r.Class<MeshRenderer>("TarvoEngine", "MeshRenderer");
    r.Class<LineRenderer>("TarvoEngine", "LineRenderer").TARVO_METHOD(LineRenderer, SetPosition);
    r.Class<SkinnedMeshRenderer>("TarvoEngine", "SkinnedMeshRenderer").TARVO_METHOD(SkinnedMeshRenderer, get_sharedMesh);
    // Function types for the Create overloads, numbered by parameter count, from three to seven.
    // Create is static, so these are plain function types rather than member types, and the casts
    // below add the pointer.
    typedef Ref<Sprite> CreateSprite3(const Ref<Texture2D>&, Rect, Vector2);
    typedef Ref<Sprite> CreateSprite4(const Ref<Texture2D>&, Rect, Vector2, float);
    typedef Ref<Sprite> CreateSprite5(const Ref<Texture2D>&, Rect, Vector2, float, uint32_t);
    typedef Ref<Sprite> CreateSprite6(const Ref<Texture2D>&, Rect, Vector2, float, uint32_t, SpriteMeshType);
    typedef Ref<Sprite> CreateSprite7(const Ref<Texture2D>&, Rect, Vector2, float, uint32_t, SpriteMeshType, Vector4);
    // The five Create overloads share one script name and differ only in their parameter lists, so
    // each needs its own cast.
    r.Class<Sprite>("TarvoEngine", "Sprite")
        .Method<static_cast<CreateSprite3*>(&Sprite::Create)>("Create")
        .Method<static_cast<CreateSprite4*>(&Sprite::Create)>("Create")
        .Method<static_cast<CreateSprite5*>(&Sprite::Create)>("Create")
        .Method<static_cast<CreateSprite6*>(&Sprite::Create)>("Create")
        .Method<static_cast<CreateSprite7*>(&Sprite::Create)>("Create")
        .TARVO_METHOD(Sprite, get_texture)
        .TARVO_METHOD(Sprite, get_associatedAlphaSplitTexture)
        .TARVO_METHOD(Sprite, get_textureRect)
        .TARVO_METHOD(Sprite, get_bounds)
        .TARVO_METHOD(Sprite, get_rect)
        .TARVO_METHOD(Sprite, get_pixelsPerUnit)
        .TARVO_METHOD(Sprite, get_packed)
        .TARVO_METHOD(Sprite, get_border);
    r.Class<SpriteRenderer>("TarvoEngine", "SpriteRenderer")
        .TARVO_METHOD(SpriteRenderer, get_sprite)
        .TARVO_METHOD(SpriteRenderer, set_sprite)
        .TARVO_METHOD(SpriteRenderer, get_color)
        .TARVO_METHOD(SpriteRenderer, set_color)
        .Method<&SpriteRenderer::GetSprite_INTERNAL>("GetSprite_INTERNAL", kMethodPrivate)
        .Method<&SpriteRenderer::SetSprite_INTERNAL>("SetSprite_INTERNAL", kMethodPrivate);
    // The DrawMeshNow overloads are static, hence the plain (*) casts where Material uses
    // (Material::*). The limit filled in by StaticCtor is registered as a private field.
    r.Class<Graphics>("TarvoEngine", "Graphics")
        .Method<static_cast<void (*)(const Ref<Mesh>&, Matrix4x4)>(&Graphics::DrawMeshNow)>("DrawMeshNow")
        .Method<static_cast<void (*)(const Ref<Mesh>&, Matrix4x4, int32_t)>(&Graphics::DrawMeshNow)>("DrawMeshNow")
        .Method<&Graphics::Internal_GetMaxDrawMeshInstanceCount>("Internal_GetMaxDrawMeshInstanceCount", kMethodPrivate)
        .Method<&Graphics::Internal_DrawMeshNow2>("Internal_DrawMeshNow2", kMethodPrivate)
        .Field("kMaxDrawMeshInstanceCount", &Graphics::kMaxDrawMeshInstanceCount, kFieldPrivate);
}
