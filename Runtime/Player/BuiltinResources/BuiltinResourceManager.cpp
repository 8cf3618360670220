#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

namespace
{
    struct BuiltinResourceRow
    {
        int64_t fileID;
        const char* name;
        const TypeRecord& type;
    };

    // The objects of the default-resources file. The hovered slider thumb's
    // name is spelled as the file has it.
    const BuiltinResourceRow kBuiltinResourceRows[] = {
        { 17, "Internal-ErrorShader.shader", TypeRecords::Shader },
        { 68, "Internal-Clear.shader", TypeRecords::Shader },
        { 69, "Internal-Colored.shader", TypeRecords::Shader },
        { 10001, "Soft.psd", TypeRecords::Texture2D },
        { 10100, "Arial.ttf", TypeRecords::Material },
        { 10101, "Font.shader", TypeRecords::Shader },
        { 10102, "Arial.ttf", TypeRecords::Font },
        { 10103, "Arial.ttf", TypeRecords::Texture2D },
        { 10200, "Sphere.fbx", TypeRecords::Mesh },
        { 10202, "Cube.fbx", TypeRecords::Mesh },
        { 10203, "Cylinder.fbx", TypeRecords::Mesh },
        { 10204, "Plane.fbx", TypeRecords::Mesh },
        { 10205, "Capsule.fbx", TypeRecords::Mesh },
        { 10206, "New-Cylinder.fbx", TypeRecords::Mesh },
        { 10207, "New-Sphere.fbx", TypeRecords::Mesh },
        { 10208, "New-Capsule.fbx", TypeRecords::Mesh },
        { 10209, "New-Plane.fbx", TypeRecords::Mesh },
        { 10210, "Quad.fbx", TypeRecords::Mesh },
        { 10211, "icosphere.fbx", TypeRecords::Mesh },
        { 10212, "icosahedron.fbx", TypeRecords::Mesh },
        { 10213, "pyramid.fbx", TypeRecords::Mesh },
        { 10401, "EscToExit_back.png", TypeRecords::Texture2D },
        { 10402, "EscToExit_text.png", TypeRecords::Texture2D },
        { 10403, "TarvoSplash-cube.png", TypeRecords::Texture2D },
        { 10404, "TarvoSplash-cube.png", TypeRecords::Sprite },
        { 10411, "WarningSign.psd", TypeRecords::Texture2D },
        { 11000, "GameSkin/GameSkin.guiskin", TypeRecords::MonoBehaviour },
        { 11001, "GameSkin/box.png", TypeRecords::Texture2D },
        { 11002, "GameSkin/button active.png", TypeRecords::Texture2D },
        { 11003, "GameSkin/button hover.png", TypeRecords::Texture2D },
        { 11004, "GameSkin/button on hover.png", TypeRecords::Texture2D },
        { 11005, "GameSkin/button on.png", TypeRecords::Texture2D },
        { 11006, "GameSkin/button.png", TypeRecords::Texture2D },
        { 11007, "GameSkin/horizontal scrollbar thumb.png", TypeRecords::Texture2D },
        { 11008, "GameSkin/horizontal scrollbar.png", TypeRecords::Texture2D },
        { 11009, "GameSkin/horizontalslider.png", TypeRecords::Texture2D },
        { 11010, "GameSkin/slider thumb active.png", TypeRecords::Texture2D },
        { 11011, "GameSkin/slider thumb.png", TypeRecords::Texture2D },
        { 11012, "GameSkin/slidert humb hover.png", TypeRecords::Texture2D },
        { 11013, "GameSkin/toggle active.png", TypeRecords::Texture2D },
        { 11014, "GameSkin/toggle hover.png", TypeRecords::Texture2D },
        { 11015, "GameSkin/toggle on hover.png", TypeRecords::Texture2D },
        { 11016, "GameSkin/toggle on.png", TypeRecords::Texture2D },
        { 11017, "GameSkin/toggle on active.png", TypeRecords::Texture2D },
        { 11018, "GameSkin/toggle.png", TypeRecords::Texture2D },
        { 11019, "GameSkin/vertical scrollbar thumb.png", TypeRecords::Texture2D },
        { 11020, "GameSkin/vertical scrollbar.png", TypeRecords::Texture2D },
        { 11021, "GameSkin/verticalslider.png", TypeRecords::Texture2D },
        { 11022, "GameSkin/window on.png", TypeRecords::Texture2D },
        { 11023, "GameSkin/window.png", TypeRecords::Texture2D },
        { 11024, "GameSkin/textfield.png", TypeRecords::Texture2D },
        { 11025, "GameSkin/textfield on.png", TypeRecords::Texture2D },
        { 11026, "GameSkin/textfield hover.png", TypeRecords::Texture2D },
        { 11998, "DeveloperConsole", TypeRecords::MonoScript },
        { 12001, "GUISkin", TypeRecords::MonoScript },
        { 15000, "VR/TarvoSplash-HolographicTrackingLoss.png", TypeRecords::Texture2D },
    };
    static_assert(std::size(kBuiltinResourceRows) == 56, "the default-resources file holds 56 resources");

    // The one resource that may be fetched before the table is built.
    const char kSoftTextureName[] = "Soft.psd";

    // The table's order: name by bytes, then class ID.
    bool OrdersBefore(const char* name, int32_t classID, const char* otherName, int32_t otherClassID)
    {
        const int order = strcmp(name, otherName);
        return order < 0 || (order == 0 && classID < otherClassID);
    }

    BuiltinResourceManager* s_BuiltinResourceManager = nullptr;

    void CreateBuiltinResourceManager(void*)
    {
        void* memory = MallocWithLabel(sizeof(BuiltinResourceManager), alignof(BuiltinResourceManager), kMemResource, kAllocateOptionNone, __FILE__, __LINE__);
        s_BuiltinResourceManager = new (memory) BuiltinResourceManager();
        SetBuiltinResourceManager(s_BuiltinResourceManager);
    }

    void DestroyBuiltinResourceManager(void*)
    {
        if (s_BuiltinResourceManager == nullptr)
            return;
        if (GetBuiltinResourceManager() == s_BuiltinResourceManager)
            SetBuiltinResourceManager(nullptr);
        s_BuiltinResourceManager->~BuiltinResourceManager();
        FreeWithLabel(s_BuiltinResourceManager, kMemResource);
        s_BuiltinResourceManager = nullptr;
    }
}

BuiltinResourceManager::BuiltinResourceManager()
    : m_Resources(kMemResource), m_ResourcePath(), m_AccessAllowed(false)
{
}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = kDefaultResourcesPath;
    m_AccessAllowed = true;
    for (const BuiltinResourceRow& row : kBuiltinResourceRows)
        RegisterResource(row.fileID, row.name, row.type);
    std::sort(m_Resources.begin(), m_Resources.end(), [](const BuiltinResource& a, const BuiltinResource& b) {
        return OrdersBefore(a.name, a.type->classID, b.name, b.type->classID);
    });
}

void BuiltinResourceManager::RegisterResource(int64_t fileID, const char* name, const TypeRecord& type)
{
    FilePersistentManager* persistent = GetPersistentManager();
    const int32_t instanceID = persistent != nullptr ? persistent->GetInstanceIDFromPathAndLocalID(m_ResourcePath, fileID) : 0;
    m_Resources.push_back(BuiltinResource{ name, &type, fileID, instanceID });
}

const BuiltinResource* BuiltinResourceManager::FindResource(const TypeRecord* type, const char* name) const
{
    const BuiltinResource* found = std::lower_bound(m_Resources.begin(), m_Resources.end(), type, [name](const BuiltinResource& row, const TypeRecord* query) {
        return OrdersBefore(row.name, row.type->classID, name, query->classID);
    });
    if (found == m_Resources.end() || OrdersBefore(name, type->classID, found->name, found->type->classID))
        return nullptr;
    return found;
}

Object* BuiltinResourceManager::GetResource(const TypeRecord* type, const char* name)
{
    if (!m_AccessAllowed && strcmp(name, kSoftTextureName) != 0)
        return nullptr;
    const BuiltinResource* row = FindResource(type, name);
    Object* object = PPtr<Object>(row != nullptr ? row->instanceID : 0);
    if (object != nullptr && object->IsDerivedFrom(type))
        return object;
    ErrorString((core::string("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

int32_t BuiltinResourceManager::GetResourceInstanceID(const TypeRecord* type, const char* name) const
{
    const BuiltinResource* row = FindResource(type, name);
    return row != nullptr ? row->instanceID : 0;
}

void BuiltinResourceManager::DestroyAllResources()
{
    for (const BuiltinResource& row : m_Resources)
        if (Object* object = FindObjectInMemory(row.instanceID))
            DestroySingleObject(object);
    m_Resources.clear();
}

void RegisterBuiltinResourceManagerCallbacks()
{
    AddInitAndCleanupCallbacks(&CreateBuiltinResourceManager, &DestroyBuiltinResourceManager);
}

void InitializeBuiltinResources()
{
    if (s_BuiltinResourceManager != nullptr)
        s_BuiltinResourceManager->InitializeResources();
}
