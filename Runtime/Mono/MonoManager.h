#pragma once
// The scripting manager (manager slot 5): the loaded script images, named by
// the settings file, and the caches built from them once at start-up: the
// common base library classes and the maps between engine types and script
// classes.
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/MonoScript/ScriptCacheMap.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class ScriptImage;

// A reference to a script asset; the script asset class itself belongs to
// the script data layer.
typedef PPtr<ReferencedClass<TypeRecords::MonoScript> > MonoScriptReference;

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);

    const CorlibScriptClasses& GetCorlibScriptClasses() const { return m_CorlibScriptClasses; }
    const NativeTypeClassMaps& GetNativeTypeClassMaps() const { return m_NativeTypeClassMaps; }
    // The shared caches of the script classes in use.
    ScriptCacheMap& GetScriptCaches() { return m_ScriptCaches; }

    // The known MonoScripts, sorted by instance ID without duplicates;
    // stored under the type name "set".
    dynamic_array<MonoScriptReference> m_Scripts;

protected:
    CorlibScriptClasses m_CorlibScriptClasses;
    NativeTypeClassMaps m_NativeTypeClassMaps;
    ScriptCacheMap m_ScriptCaches;
};

class MonoManager : public ScriptingManager
{
public:
    typedef std::vector<core::string, stl_allocator<core::string, kMemScriptManager> > Strings;

    // Takes manager slot 5: its awake step already answers lookups.
    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    // Removes the log's script stack-trace hook.
    ~MonoManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Loads the named images, builds the class caches and the type maps,
    // installs the log's script stack-trace hook and announces that the
    // script classes are ready.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    DECLARE_OBJECT_SERIALIZE()

    // Null outside [0, count) and for a name that is empty or did not open.
    const ScriptImage* GetImage(int32_t index) const;
    // -1 when absent.
    int32_t GetImageIndex(const ScriptImage* image) const;
    int32_t GetImageCount() const { return int32_t(m_Images.size()); }

    // The script images by file name ("TarvoEngine.dll"), in lookup order.
    Strings m_AssemblyNames;

private:
    void LoadAssemblies();

    dynamic_array<const ScriptImage*> m_Images;
};

// The manager of slot 5; null before the global settings are loaded.
MonoManager* GetMonoManagerPtr();

// Attaches the class's factory; the program's class registration calls it.
void RegisterMonoManagerClass();
