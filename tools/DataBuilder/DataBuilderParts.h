#pragma once
// The builder's pieces: each writes one file of the sample data into bytes.
#include <functional>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "tools/DataBuilder/ExplosionResources.h"
#include "tools/DataBuilder/GameShaderResources.h"
#include "tools/DataBuilder/SampleData.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

class Material;
class MonoBehaviour;
namespace TextRendering
{
class Font;
}
class MonoScript;
class Object;
class ResourceManager;
class SampleObjects;
class ScriptMapper;
class SerializedFileWriter;
class Shader;
class Texture2D;
namespace TextRendering
{
class Font;
}

// The script assets of a scripted build, one per class, written into
// "globalgamemanagers.assets" from local ID 2 on in this order.
struct SampleScripts
{
    std::vector<MonoScript*> scripts;
    // The build's shared assets, written after the scripts in the same file.
    std::vector<Object*> sharedAssets;
};

// The assets of "resources.assets" and the stored records of the shaders,
// which the file holds as they are.
struct SampleResources
{
    Shader* overlayShader = nullptr;
    Material* overlayMaterial = nullptr;
    FixtureBytes overlayShaderRecord{ kMemTempAlloc };
    // The built-in shader the engine finds by name through the script mapper.
    Shader* guiTextureShader = nullptr;
    FixtureBytes guiTextureShaderRecord{ kMemTempAlloc };
    // Where the texture class is registered.
    bool withExplosions = false;
    ExplosionResources explosions;
    GameShaderResources gameShaders;
};

// A resource path as the resource table looks it up: A-Z lower-cased.
core::string SampleResourceKey(const char* path);

// Fixes the player settings' default orientation to landscape left, the
// headless screen's shape, so a desktop window opens in it too; other
// managers are left as they are.
void OrientLandscapeLeft(Object& manager);

extern const char kGlobalAssetsFileName[];
extern const char kResourcesFileName[];
extern const char kSharedAssetsFileName[];

// Without scripts: no scripting manager, and a PreloadData alone in the
// global assets. Without resources the resource table is empty. The splash
// screen is off unless splashScreen. configure, when given, sets up each
// manager further after the sample's own settings.
bool WriteGlobalGameManagers(dynamic_array<uint8_t>& bytes, const SampleScripts* scripts = nullptr, const SampleResources* resources = nullptr,
    bool splashScreen = false, const std::function<void(Object& manager)>& configure = nullptr);
bool WriteGlobalGameManagersAssets(bool withPreloadData, dynamic_array<uint8_t>& bytes, const SampleScripts* scripts = nullptr);
// References to the scripts and the shared assets become references into
// the global assets file.
void AddScriptsAsForeignObjects(SerializedFileWriter& writer, const SampleScripts& scripts);
// The script's local ID in the global assets file.
int64_t ScriptLocalID(size_t index);
bool WriteLevel0(dynamic_array<uint8_t>& bytes);

// The shader and material classes are registered (the graphics module).
bool CanMakeSampleResources();
// False, logged, when an object or the shader record cannot be made.
bool MakeSampleResources(SampleObjects& objects, SampleResources& resources);
// References to the resources become references into "resources.assets".
void AddResourcesAsForeignObjects(SerializedFileWriter& writer, const SampleResources& resources);
// The overlay material under its resource path, depending on its shader.
void AddSampleResourcePaths(ResourceManager& manager, const SampleResources& resources);
// The built-in shaders under their names.
void AddSampleBuiltinShaders(ScriptMapper& mapper, const SampleResources& resources);
bool WriteResourcesAssets(const SampleResources& resources, dynamic_array<uint8_t>& bytes);
// A shader's stored record as the object at localID, with the object's class
// tree.
void AddShaderRecord(SerializedFileWriter& writer, int64_t localID, Shader* object, const FixtureBytes& record);

// The texture, sprite and shader classes are registered.
bool CanMakeSampleBuiltinResources();
// Appends kSampleBuiltinResourcesFileName where the classes are registered;
// true without them. False, logged, when an object or a record cannot be
// made or the file written.
bool AddSampleBuiltinResourcesFile(SampleDataFiles& files);
// Built-in resources the player's table has no row for, at file IDs of
// their own in that file: the sprite shader (kSampleSpriteShaderName,
// blended), the default sprite material over it (render queue 3000) and
// the copy shader blits find by kSampleBlitCopyShaderName.
extern const int64_t kSampleSpriteShaderFileID;
extern const int64_t kSampleSpriteMaterialFileID;
extern const int64_t kSampleBlitCopyShaderFileID;
// The lights' halo shader, at a file ID of its own; "Soft.psd", the square
// soft spot that scenes name as their spot cookie, at its row's file ID.
extern const int64_t kSampleLightHaloShaderFileID;
// The lit sprite shader the level's tile atlas draws with, at a file ID of
// its own.
extern const int64_t kSampleLitSpriteShaderFileID;
extern const char kSampleLitSpriteShaderName[];
extern const int64_t kSampleSoftSpotFileID;
extern const char kSampleSpriteShaderName[];
extern const char kSampleBlitCopyShaderName[];
// Stand-ins for those resources (the material over the shader's stand-in):
// references to them become references into the built-in resources file
// in a writer that adds them. All null where the classes are not
// registered.
struct SampleBuiltinReferences
{
    Shader* spriteShader = nullptr;
    Material* spriteMaterial = nullptr;
    Shader* blitCopyShader = nullptr;
    // "UI/Default", then "UI/DefaultETC1".
    Shader* uiShaders[2] = {};
    Shader* lightHaloShader = nullptr;
    Shader* litSpriteShader = nullptr;
    // "Standard", the shader of the default material primitives draw with.
    Shader* standardShader = nullptr;
    // The immediate-mode GUI's blit, clip and clip-text shaders.
    Shader* guiShaders[3] = {};
    Texture2D* softSpot = nullptr;
    // The built-in font's material, which text meshes draw with.
    Material* fontMaterial = nullptr;
    // The built-in font "Arial.ttf", which the HUD's labels use.
    TextRendering::Font* font = nullptr;
};
// False, logged, when a stand-in cannot be made.
bool MakeSampleBuiltinReferences(SampleObjects& objects, SampleBuiltinReferences& references);
void AddBuiltinReferencesAsForeignObjects(SerializedFileWriter& writer, const SampleBuiltinReferences& references);
// The graphics settings name the default sprite material and the halo
// shader, the script mapper the copy shader, "Standard", the two UI shaders
// and the three GUI shaders; other managers, or without
// the resources, nothing.
void AddSampleBuiltinResourceReferences(Object& manager, const SampleBuiltinReferences& references);
bool WriteSharedAssets0(dynamic_array<uint8_t>& bytes);
// A scene's render settings, added at localID with the stand-ins they
// name: flat white ambient of intensity 1, no fog, halo strength 0.5 and
// the built-in "Soft.psd" as spot cookie. True, adding nothing, where the
// class is not registered.
bool AddSampleRenderSettings(SampleObjects& objects, SerializedFileWriter& writer, int64_t localID, const ColorRGBAf& ambient = ColorRGBAf(1, 1, 1, 1));
// A scene's lightmap settings at localID, with their defaults: no
// lightmaps, the light probes given (none by default), shadow-mask mode 2,
// default GI settings. True,
// adding nothing, where the class is not registered.
bool AddSampleLightmapSettings(SampleObjects& objects, SerializedFileWriter& writer, int64_t localID, Object* lightProbes = nullptr);

// An object of the class with its defaults (Reset), or null, logged, when
// the class is not registered.
Object* ProduceSampleObject(const TypeRecord& type);
// The objects written through one writer, destroyed with it.
// The default skin's textures in the built-in resources: each
// kSampleGameSkinTextureSide square, a 2-texel border around one fill
// colour per visual state.
constexpr int32_t kSampleGameSkinTextureCount = 26;
constexpr int32_t kSampleGameSkinTextureSide = 16;
const char* SampleGameSkinTextureName(int32_t index);
ColorRGBA32 SampleGameSkinFill(int32_t index);
bool MakeSampleGameSkinTextures(SampleObjects& objects, Texture2D* (&textures)[kSampleGameSkinTextureCount]);
void AddSampleGameSkinTextures(SerializedFileWriter& writer, Texture2D* const (&textures)[kSampleGameSkinTextureCount]);
// The default skin over those textures and the built-in font: a GUISkin
// behaviour and its script asset. Both stay null (and the call true) where
// no GUI module reports the style class the skin's fields need, as without
// the script runtime and the engine's image.
struct SampleGameSkin
{
    MonoScript* script = nullptr;
    MonoBehaviour* skin = nullptr;
};
bool MakeSampleGameSkin(SampleObjects& objects, Texture2D* const (&textures)[kSampleGameSkinTextureCount], TextRendering::Font& font, SampleGameSkin& skin);
void AddSampleGameSkin(SerializedFileWriter& writer, const SampleGameSkin& skin);

class SampleObjects
{
public:
    SampleObjects() = default;
    ~SampleObjects();
    SampleObjects(const SampleObjects&) = delete;
    SampleObjects& operator=(const SampleObjects&) = delete;

    // Null when the class is not registered.
    template<class T>
    T* Make(const TypeRecord& type)
    {
        return static_cast<T*>(Keep(ProduceSampleObject(type)));
    }
    Object* Keep(Object* object);

private:
    std::vector<int32_t> m_InstanceIDs;
};

// Appends the file under the name and empties it for the next; false, with
// a logged error, when it was not written.
bool AddSampleFile(SampleDataFiles& files, const char* name, bool written, SampleDataFile& file);
// The writer's bytes for the objects added to it.
bool WriteSampleFile(SerializedFileWriter& writer, dynamic_array<uint8_t>& bytes);
