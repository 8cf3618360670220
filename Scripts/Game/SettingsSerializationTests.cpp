// Every behaviour and scriptable object class of the game's image (the
// kits' and the game's own) keeps its settings through the script-data
// serializer: an instance with every settings field (an instance field
// not marked as state) set away from its default, down through structures,
// arrays, lists and nested classes, and references to new native objects
// of their types, is written and read into a new instance, and each field
// that came back different is named.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptFieldQualification.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Scripts/Kits/KitTexts.h"
#include "Tests/Support/LogSink.h"

namespace
{
// How deep values are set and compared: deeper than any settings class nests.
constexpr int kDepth = 4;
constexpr int32_t kBoxHeader = 16;
constexpr uint32_t kStateFlags = kFieldStatic | kFieldLiteral | kFieldInitOnly | kFieldNotSerialized;

bool IsEngineObjectClass(const ScriptClass* klass)
{
    const ScriptClass* engineObject = GetEngineScriptClasses().Class(kEngineScript_Object);
    return engineObject != nullptr && klass->IsSubclassOf(engineObject, false);
}

// The settings fields of the class and of its bases in the game's image,
// base fields first.
std::vector<const ScriptFieldInfo*> SettingsFields(const ScriptClass* klass)
{
    std::vector<const ScriptFieldInfo*> fields;
    for (const ScriptClass* c = klass; c != nullptr && c->metadata != nullptr; c = c->parent)
    {
        if (!c->IsValueType() && (c->image == nullptr || strcmp(c->image, KitTexts::kGameImage) != 0))
            break;
        std::vector<const ScriptFieldInfo*> own;
        for (const ScriptFieldInfo* field : c->metadata->fields)
            if ((field->attributes & kStateFlags) == 0)
                own.push_back(field);
        fields.insert(fields.begin(), own.begin(), own.end());
    }
    return fields;
}

// The bytes of a primitive or enum class; 0 for any other.
int32_t PlainSize(const ScriptClass* klass)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    if (klass->metadata != nullptr && klass->metadata->kind == kScriptKindEnum)
        klass = klass->metadata->enumBaseType;
    if (klass == corlib.boolean || klass == corlib.byte || klass == corlib.sByte)
        return 1;
    if (klass == corlib.int16 || klass == corlib.uInt16 || klass == corlib.charClass)
        return 2;
    if (klass == corlib.int32 || klass == corlib.uInt32 || klass == corlib.single)
        return 4;
    if (klass == corlib.int64 || klass == corlib.uInt64 || klass == corlib.doubleClass)
        return 8;
    return 0;
}

Ref<ScriptObject>& RefAt(char* address) { return *reinterpret_cast<Ref<ScriptObject>*>(address); }
char* ObjectBytes(const Ref<ScriptObject>& object) { return reinterpret_cast<char*>(object.GetObject()); }

// A new one-element array of the class, its element set.
Ref<ScriptObject> NewSetArray(const ScriptClass* arrayClass, int depth);

// The native objects the references point to, destroyed after the test.
std::vector<Object*> s_Referenced;

// A reference to a new native object of the class's type; null for script
// behaviours and abstract types, which need more than an object to exist.
Ref<ScriptObject> NewEngineObject(const ScriptClass* klass)
{
    const TypeRecord* type = Scripting::NativeTypeOfScriptClass(klass);
    if (type == nullptr || type->isAbstract || type->IsDerivedFrom(&TypeRecords::MonoBehaviour))
        return Ref<ScriptObject>();
    Object* object = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return Ref<ScriptObject>();
    s_Referenced.push_back(object);
    return Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(object)));
}

// Sets the value of the class at address away from its default (a
// reference slot gets a new object): false when nothing there can be set.
bool SetValue(char* address, const ScriptClass* klass, int depth)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    if (const int32_t size = PlainSize(klass))
    {
        if (klass == corlib.boolean)
            *address = !*address;
        else if (klass == corlib.single)
            *reinterpret_cast<float*>(address) += 1.25f;
        else if (klass == corlib.doubleClass)
            *reinterpret_cast<double*>(address) += 1.25;
        else
            *address = char(*address + 1 + (size > 1 ? 6 : 0));
        return true;
    }
    if (klass == corlib.string)
    {
        RefAt(address) = Ref<ScriptObject>(String::NewFromUTF8("a setting"));
        return true;
    }
    if (IsEngineObjectClass(klass))
    {
        RefAt(address) = NewEngineObject(klass);
        return RefAt(address).GetObject() != nullptr;
    }
    if (depth >= kDepth || klass->IsInterface())
        return false;
    if (klass->IsArray())
    {
        RefAt(address) = NewSetArray(klass, depth);
        return RefAt(address).GetObject() != nullptr;
    }
    if (klass->metadata == nullptr)
        return false;
    if (klass->IsValueType())
    {
        bool set = false;
        for (const ScriptFieldInfo* field : SettingsFields(klass))
            set = SetValue(address + field->offset - kBoxHeader, field->type, depth + 1) || set;
        return set;
    }
    if (klass->HasFlag(kScriptClassAbstract) || (klass->metadata->kind != kScriptKindClass && Scripting::GetListItemsField(klass) == nullptr))
        return false;
    Ref<ScriptObject> object = Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::NewObject(klass)));
    if (object.GetObject() == nullptr)
        return false;
    bool set = false;
    if (const ScriptFieldInfo* items = Scripting::GetListItemsField(klass))
    {
        Ref<ScriptObject> array = NewSetArray(items->type, depth);
        set = array.GetObject() != nullptr;
        RefAt(ObjectBytes(object) + items->offset) = array;
        *reinterpret_cast<int32_t*>(ObjectBytes(object) + items->offset + 8) = set ? 1 : 0;
    }
    else
        for (const ScriptFieldInfo* field : SettingsFields(klass))
            set = SetValue(ObjectBytes(object) + field->offset, field->type, depth + 1) || set;
    RefAt(address) = object;
    return set;
}

Ref<ScriptObject> NewSetArray(const ScriptClass* arrayClass, int depth)
{
    const ScriptClass* element = arrayClass->elementClass;
    Ref<ScriptObject> array = Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::NewArray(element, arrayClass->elementSize, 1)));
    if (array.GetObject() == nullptr || !SetValue(static_cast<char*>(Scripting::GetArrayElementPtr(ToScriptingObject(array.GetObject()), 0, arrayClass->elementSize)),
            element, depth + 1))
        return Ref<ScriptObject>();
    return array;
}

// Appends the path of every value under written that read does not hold.
void CompareValues(const char* written, const char* read, const ScriptClass* klass, const std::string& path, int depth, std::vector<std::string>& lost);

void CompareObjects(const Ref<ScriptObject>& written, const Ref<ScriptObject>& read, const ScriptClass* klass, const std::string& path, int depth,
    std::vector<std::string>& lost)
{
    if (written.GetObject() == nullptr)
        return;
    if (read.GetObject() == nullptr)
    {
        lost.push_back(path);
        return;
    }
    if (const ScriptFieldInfo* items = Scripting::GetListItemsField(klass))
    {
        CompareObjects(RefAt(ObjectBytes(written) + items->offset), RefAt(ObjectBytes(read) + items->offset), items->type, path, depth, lost);
        return;
    }
    if (klass->IsArray())
    {
        const int32_t length = Scripting::GetArrayLength(ToScriptingObject(written.GetObject()));
        if (Scripting::GetArrayLength(ToScriptingObject(read.GetObject())) != length)
        {
            lost.push_back(path + "[]");
            return;
        }
        for (int32_t i = 0; i < length; ++i)
            CompareValues(static_cast<const char*>(Scripting::GetArrayElementPtr(ToScriptingObject(written.GetObject()), i, klass->elementSize)),
                static_cast<const char*>(Scripting::GetArrayElementPtr(ToScriptingObject(read.GetObject()), i, klass->elementSize)), klass->elementClass,
                path + "[" + std::to_string(i) + "]", depth + 1, lost);
        return;
    }
    for (const ScriptFieldInfo* field : SettingsFields(klass))
        CompareValues(ObjectBytes(written) + field->offset, ObjectBytes(read) + field->offset, field->type, path + "." + field->name, depth + 1, lost);
}

void CompareValues(const char* written, const char* read, const ScriptClass* klass, const std::string& path, int depth, std::vector<std::string>& lost)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    if (const int32_t size = PlainSize(klass))
    {
        if (memcmp(written, read, size_t(size)) != 0)
            lost.push_back(path);
        return;
    }
    // A structure lies in place (at its fields' alignment); anything else
    // is a reference slot.
    if (klass->IsValueType())
    {
        if (depth < kDepth && klass->metadata != nullptr)
            for (const ScriptFieldInfo* field : SettingsFields(klass))
                CompareValues(written + field->offset - kBoxHeader, read + field->offset - kBoxHeader, field->type, path + "." + field->name, depth + 1, lost);
        return;
    }
    const Ref<ScriptObject>& writtenRef = RefAt(const_cast<char*>(written));
    const Ref<ScriptObject>& readRef = RefAt(const_cast<char*>(read));
    if (klass == corlib.string)
    {
        if (writtenRef.GetObject() != nullptr
            && (readRef.GetObject() == nullptr || !static_cast<const String*>(writtenRef.GetObject())->ContentEquals(*static_cast<const String*>(readRef.GetObject()))))
            lost.push_back(path);
        return;
    }
    if (IsEngineObjectClass(klass))
    {
        if (writtenRef.GetObject() != readRef.GetObject())
            lost.push_back(path);
        return;
    }
    if (depth >= kDepth || klass->IsInterface() || (klass->metadata == nullptr && !klass->IsArray()))
        return;
    CompareObjects(writtenRef, readRef, klass, path, depth, lost);
}

// The behaviour and scriptable object classes of the game's image.
std::vector<const ScriptClass*> StoredClasses()
{
    std::vector<const ScriptClass*> classes;
    const ScriptImage* image = ScriptImages::Find(KitTexts::kGameImage);
    const ScriptClass* behaviour = GetEngineScriptClasses().Class(kEngineScript_MonoBehaviour);
    const ScriptClass* scriptable = GetEngineScriptClasses().Class(kEngineScript_ScriptableObject);
    if (image == nullptr)
        return classes;
    for (const ScriptClass* klass : image->GetClasses())
        if (klass->metadata != nullptr && klass->metadata->kind == kScriptKindClass && !klass->HasFlag(kScriptClassAbstract)
            && (klass->IsSubclassOf(behaviour, false) || klass->IsSubclassOf(scriptable, false)))
            classes.push_back(klass);
    return classes;
}
}

TEST(GameSettingsSerialization, EverySettingsFieldOfTheGamesBehavioursSurvivesAWriteAndARead)
{
    ScriptFrameScope frame;
    LogCapture log(LogCapture::kAllowErrors);
    const std::vector<const ScriptClass*> classes = StoredClasses();
    ASSERT_FALSE(classes.empty());
    size_t checked = 0;
    std::vector<std::string> lost;
    for (const ScriptClass* klass : classes)
    {
        Ref<ScriptObject> written = Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::NewObject(klass)));
        Ref<ScriptObject> read = Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::NewObject(klass)));
        ASSERT_TRUE(written.GetObject() != nullptr && read.GetObject() != nullptr) << klass->name;
        bool set = false;
        for (const ScriptFieldInfo* field : SettingsFields(klass))
            set = SetValue(ObjectBytes(written) + field->offset, field->type, 1) || set;
        if (!set)
            continue;
        ++checked;
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) { TransferScriptObjectStreamedWrite(writer, ToScriptingObject(written.GetObject()), klass, nullptr); });
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { TransferScriptObjectStreamedRead(reader, ToScriptingObject(read.GetObject()), klass, nullptr); });
        CompareObjects(written, read, klass, std::string(klass->nameSpace) + "." + klass->name, 0, lost);
    }
    // Only classes whose settings are all references to script behaviours
    // or to objects of modules not built yet are left unchecked.
    EXPECT_GE(checked * 4, classes.size() * 3) << checked << " of " << classes.size();
    std::string names;
    for (const std::string& path : lost)
        names += "\n  " + path;
    EXPECT_TRUE(lost.empty()) << "settings fields that did not survive:" << names;
    for (Object* object : s_Referenced)
        DestroySingleObject(object);
    s_Referenced.clear();
}
