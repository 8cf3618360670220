// "resources.assets": what scripts load by resource path (the pixel camera
// overlay's material and its shader, the explosions' textures) with the
// resource table's entries that name them, and the shaders that the script
// mapper names (the built-in GUI texture shader, the explosions', the
// minimap's).
#include "tools/DataBuilder/DataBuilderParts.h"

#include <cctype>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Kits/KitTexts.h"
#include "tools/DataBuilder/ExplosionResources.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

const char kResourcesFileName[] = "resources.assets";

namespace
{
// These IDs are used twice: WriteResourcesAssets places each object under its ID, and
// AddResourcesAsForeignObjects points other files at it. Both must take them from here, or
// references would land on the wrong object.
const int64_t kOverlayShaderLocalID = 1;
const int64_t kOverlayMaterialLocalID = 2;
const int64_t kGUITextureShaderLocalID = 3;
const char kGUITextureShaderName[] = "Hidden/Internal-GUITexture";
const char kOverlayMaterialName[] = "PixelCameraOverlay";

// The explosions' objects follow the overlay's and the GUI shader, the
// game's shaders found by name follow them.
const int64_t kFirstExplosionLocalID = 4;
// The explosions' range stays reserved even when they are left out, so the game shaders begin at 4
// plus both counts in either case.
const int64_t kFirstGameShaderLocalID = kFirstExplosionLocalID + kExplosionShaderCount + kExplosionTextureCount;
}

core::string SampleResourceKey(const char* path)
{
    core::string key(path);
    // The cast to unsigned char matters because tolower is undefined for most negative values,
    // which a plain char may hold. For example "Effects/Glow" becomes "effects/glow".
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Both types need a factory, since ProduceSampleObject makes nothing from a type record without
// one.
bool CanMakeSampleResources()
{
    return TypeRecords::Shader.factory != nullptr && TypeRecords::Material.factory != nullptr;
}

// Fills resources step by step and stops at the first failure, leaving it partly filled. The
// functions below dereference its pointers, so they may run only after this has returned true.
bool MakeSampleResources(SampleObjects& objects, SampleResources& resources)
{
    if (!WritePixelOverlayShaderRecord(resources.overlayShaderRecord))
    {
        ErrorString("Sample data: the pixel camera overlay's shader could not be written.");
        return false;
    }
    // The record is written as it is; the object gives it an instance ID to
    // be referenced by and its class's tree.
    Shader* shader = objects.Make<Shader>(TypeRecords::Shader);
    if (shader == nullptr)
        return false;
    shader->SetName(KitTexts::kOverlayShaderName);
    // CreateMaterial does not go through SampleObjects, so Keep records the material to be
    // destroyed with the rest.
    Material* material = static_cast<Material*>(objects.Keep(Material::CreateMaterial(shader, 0)));
    if (material == nullptr)
        return false;
    material->SetName(kOverlayMaterialName);
    resources.overlayShader = shader;
    resources.overlayMaterial = material;
    if (!WriteGUITextureShaderRecord(resources.guiTextureShaderRecord))
        return false;
    resources.guiTextureShader = objects.Make<Shader>(TypeRecords::Shader);
    if (resources.guiTextureShader == nullptr)
        return false;
    resources.guiTextureShader->SetName(kGUITextureShaderName);
    // Decided once and remembered, because the writing, referencing and naming steps below test
    // this flag and must agree on whether the explosions exist.
    resources.withExplosions = CanMakeExplosionResources();
    // Explosions that cannot be made at all are no failure, but explosions that were begun and
    // failed are. When they are left out, the game shaders alone decide the result.
    return (!resources.withExplosions || MakeExplosionResources(objects, resources.explosions)) && MakeGameShaderResources(objects, resources.gameShaders);
}

// Lets another file refer to these objects: each instance ID is mapped to this file's name and a
// local ID.
void AddResourcesAsForeignObjects(SerializedFileWriter& writer, const SampleResources& resources)
{
    SerializedFileWriterExternal file;
    file.pathName = kResourcesFileName;
    writer.AddForeignObject(resources.overlayShader->GetInstanceID(), file, kOverlayShaderLocalID);
    writer.AddForeignObject(resources.overlayMaterial->GetInstanceID(), file, kOverlayMaterialLocalID);
    writer.AddForeignObject(resources.guiTextureShader->GetInstanceID(), file, kGUITextureShaderLocalID);
    if (resources.withExplosions)
        AddExplosionForeignObjects(writer, resources.explosions, kFirstExplosionLocalID);
    AddGameShaderForeignObjects(writer, resources.gameShaders, kFirstGameShaderLocalID);
}

void AddSampleResourcePaths(ResourceManager& manager, const SampleResources& resources)
{
    const PPtr<Object> material(resources.overlayMaterial->GetInstanceID());
    manager.AddPath(SampleResourceKey(KitTexts::kOverlayMaterialPath), material);
    ResourceManager_Dependency dependency;
    dependency.m_Object = material;
    dependency.m_Dependencies.push_back(PPtr<Object>(resources.overlayShader->GetInstanceID()));
    manager.AddDependency(dependency);
    if (resources.withExplosions)
        AddExplosionResourcePaths(manager, resources.explosions);
}

void AddSampleBuiltinShaders(ScriptMapper& mapper, const SampleResources& resources)
{
    mapper.m_Shaders.m_ObjectToName.emplace(ShaderReference{ resources.guiTextureShader->GetInstanceID() }, core::string(kGUITextureShaderName));
    if (resources.withExplosions)
        AddExplosionShaders(mapper, resources.explosions);
    AddGameShaderNames(mapper, resources.gameShaders);
    // The entries above go straight into m_ObjectToName, so the reverse lookup is rebuilt last,
    // once all of them are in.
    mapper.m_Shaders.RebuildNameToObject();
}

void AddShaderRecord(SerializedFileWriter& writer, int64_t localID, Shader* object, const FixtureBytes& record)
{
    SerializedFileWriterObject shader;
    shader.localID = localID;
    shader.object = object;
    // This stores a pointer into the record, so the record must stay alive and unchanged while the
    // writer may still read it. WriteResourcesAssets passes records owned by resources, which
    // outlives its writer.
    shader.rawData = record.data();
    shader.rawDataSize = static_cast<uint32_t>(record.size());
    writer.AddObject(shader);
}

bool WriteResourcesAssets(const SampleResources& resources, dynamic_array<uint8_t>& bytes)
{
    SerializedFileWriter writer;
    AddShaderRecord(writer, kOverlayShaderLocalID, resources.overlayShader, resources.overlayShaderRecord);
    writer.AddObject(*resources.overlayMaterial, kOverlayMaterialLocalID);
    AddShaderRecord(writer, kGUITextureShaderLocalID, resources.guiTextureShader, resources.guiTextureShaderRecord);
    // The same flag and the same first ID as in AddResourcesAsForeignObjects keep the two in step.
    if (resources.withExplosions)
        AddExplosionObjects(writer, resources.explosions, kFirstExplosionLocalID);
    AddGameShaderObjects(writer, resources.gameShaders, kFirstGameShaderLocalID);
    return WriteSampleFile(writer, bytes);
}
