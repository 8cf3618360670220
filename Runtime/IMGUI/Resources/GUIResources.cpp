/*
 * Makes the objects GUI drawing shares and finds them again. One static record keeps instance ids
 * instead of pointers: a getter resolves its id first, and when that fails it makes or loads the
 * object and stores the new id. An object destroyed elsewhere is therefore replaced at the next
 * ask and not reached through a stale pointer. The material getters share one helper, which also
 * brings the clip texture into being.
 */
#include "Runtime/IMGUI/Resources/GUIResources.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
const int32_t kPointFilter = 0;
const int32_t kClampWrap = 1;

// An id of 0 stands for nothing made, found or set.
struct GUIResourceIDs
{
    int32_t clipTexture = 0;
    int32_t blitMaterial = 0;
    int32_t clipMaterial = 0;
    int32_t clipTextMaterial = 0;
    int32_t defaultFont = 0;
    int32_t defaultSkin = 0;
    int32_t styleDefaultFont = 0;
};

// The static local is built on the first call, so the getters do not depend on the order in which
// other statics are initialised.
GUIResourceIDs& GetGUIResourceIDs()
{
    static GUIResourceIDs s_IDs;
    return s_IDs;
}

// An id that maps to an object of another type gives null, so the cast is reached only for a T.
template<class T>
T* ResolveAs(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(T::GetStaticTypeRecord()) ? static_cast<T*>(object) : nullptr;
}

Texture2D* MakeGUIClipTexture()
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetName("TarvoGUIClip");
    texture->SetHideFlags(Material::kHideAndDontSaveFlags);
    if (!texture->InitTexture(kGUIClipTextureSide, kGUIClipTextureSide, kTexFormatAlpha8, 0, 1, -1, nullptr))
    {
        ErrorString("The GUI clip texture could not be made.");
        return texture;
    }
    texture->GetSettings().m_FilterMode = kPointFilter;
    texture->GetSettings().m_WrapMode = kClampWrap;
    uint8_t* texels = texture->GetSharedTextureData()->GetPixels();
    const int32_t last = kGUIClipTextureSide - 1;
    // With a side of 16, last is 15: x or y of 0 or 15 gives 0, leaving 14 x 14 opaque texels.
    // Because the texture is clamped, coordinates beyond it repeat this transparent ring, so
    // whatever lies outside the clip rect samples 0.
    for (int32_t y = 0; y < kGUIClipTextureSide; ++y)
        for (int32_t x = 0; x < kGUIClipTextureSide; ++x)
            texels[y * kGUIClipTextureSide + x] = (x > 0 && x < last && y > 0 && y < last) ? 255 : 0;
    texture->Apply(false, false);
    return texture;
}

// A material made for the named GUI shader also makes sure the clip texture
// it samples exists.
Material* GetGUIMaterial(int32_t& cachedID, const char* shaderName)
{
    // cachedID is a field of the static record, passed by reference so that the new id is stored
    // in place.
    if (Material* material = ResolveAs<Material>(cachedID))
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(core::string(shaderName)) : nullptr;
    // Returning without storing anything lets a later call succeed once the mapper knows the
    // shader.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    cachedID = material != nullptr ? material->GetInstanceID() : 0;
    if (material != nullptr)
        GetGUIClipTexture();
    return material;
}
}

Texture2D* GetGUIClipTexture()
{
    GUIResourceIDs& ids = GetGUIResourceIDs();
    if (Texture2D* texture = ResolveAs<Texture2D>(ids.clipTexture))
        return texture;
    Texture2D* texture = MakeGUIClipTexture();
    ids.clipTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    // The global is set when a texture is made, not at every ask, so a replacement for a destroyed
    // texture is published too.
    if (texture != nullptr)
        if (ShaderPropertySheet* globals = GetGlobalShaderPropertySheet())
            globals->SetTexture(Varnith::MakeFastPropertyName("_GUIClipTexture"), texture);
    return texture;
}

Material* GetGUIBlitMaterial()
{
    return GetGUIMaterial(GetGUIResourceIDs().blitMaterial, "Hidden/Internal-GUITextureBlit");
}

Material* GetGUIClipMaterial()
{
    return GetGUIMaterial(GetGUIResourceIDs().clipMaterial, "Hidden/Internal-GUITextureClip");
}

Material* GetGUIClipTextMaterial()
{
    return GetGUIMaterial(GetGUIResourceIDs().clipTextMaterial, "Hidden/Internal-GUITextureClipText");
}

TextRendering::Font* GetDefaultFont()
{
    GUIResourceIDs& ids = GetGUIResourceIDs();
    if (TextRendering::Font* font = ResolveFont(ids.defaultFont))
        return font;
    IBuiltinResourceManager* manager = GetBuiltinResourceManager();
    Object* object = manager != nullptr ? manager->GetResource(&TypeRecords::Font, "Arial.ttf") : nullptr;
    ids.defaultFont = object != nullptr ? object->GetInstanceID() : 0;
    // The loaded object goes through ResolveFont and is not cast directly, so something that is
    // not a font counts as missing. A failure is not remembered: the next call searches, and logs,
    // again.
    TextRendering::Font* font = ResolveFont(ids.defaultFont);
    if (font == nullptr)
        ErrorString("Couldn't load default font or font material!");
    return font;
}

Object* GetDefaultSkin()
{
    GUIResourceIDs& ids = GetGUIResourceIDs();
    // The type is not checked here, which is why the skin is handed out as a plain Object.
    if (Object* skin = InstanceIDToObject(ids.defaultSkin))
        return skin;
    IBuiltinResourceManager* manager = GetBuiltinResourceManager();
    if (manager == nullptr)
        return nullptr;
    // A behaviour binds its script as it is read, and only to a loaded one:
    // the skin's script asset, in the same file, comes first.
    manager->GetResource(&TypeRecords::MonoScript, "GUISkin");
    Object* skin = manager->GetResource(&TypeRecords::MonoBehaviour, "GameSkin/GameSkin.guiskin");
    ids.defaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}

// Only the id is kept, so this does not keep the font alive; once it is gone, GetStyleDefaultFont
// gives null.
void SetStyleDefaultFont(TextRendering::Font* font)
{
    GetGUIResourceIDs().styleDefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

TextRendering::Font* GetStyleDefaultFont()
{
    return ResolveFont(GetGUIResourceIDs().styleDefaultFont);
}

TextRendering::Font* ResolveFont(int32_t instanceID)
{
    return ResolveAs<TextRendering::Font>(instanceID);
}
