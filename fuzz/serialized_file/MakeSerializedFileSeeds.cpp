// Writes the seed corpus of the serialized-file fuzz target: small files made
// by the serialized-file writer, one for every format version in both byte
// orders, plus the variants without type trees. Usage: <output folder>.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "fuzz/FuzzEngineStartup.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int32_t kMonoBehaviourClassID = 114;
// A stored class the reader replaces.
const int32_t kReplacedClassID = 241;
// The script of the default resources that the reader turns into its own class.
const int64_t kDefaultResourcesScript = 12000;

void AddNode(TypeTree& tree, uint8_t depth, const char* type, const char* name, int32_t byteSize)
{
    TypeTreeNode node = { 1, depth, 0, tree.InternString(type), tree.InternString(name), byteSize, int32_t(tree.m_Nodes.size()), 0 };
    tree.m_Nodes.push_back(node);
}

// A script behaviour's stored layout: its script reference as two 32-bit
// words, where files below version 11 find the script type.
void MakeBehaviourTree(TypeTree& tree)
{
    tree.m_Nodes[0].m_TypeNameOffset = tree.InternString("MonoBehaviour");
    tree.m_Nodes[0].m_FieldNameOffset = tree.InternString("Base");
    tree.m_Nodes[0].m_Index = 0;
    AddNode(tree, 1, "PPtr<MonoScript>", "m_Script", 8);
    AddNode(tree, 2, "int", "m_FileID", 4);
    AddNode(tree, 2, "int", "m_PathID", 4);
}

void StoreWord(uint8_t* destination, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        destination[i] = uint8_t(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

struct Seed
{
    int32_t version;
    bool bigEndian;
    bool typeTrees;
};

bool WriteSeed(const char* folder, const Seed& seed, Object& gameObject, Object& transform)
{
    SerializedFileWriterOptions options;
    options.formatVersion = seed.version;
    options.bigEndian = seed.bigEndian;
    options.typeTrees = seed.typeTrees;
    SerializedFileWriter writer(options);
    writer.AddObject(gameObject, 1);
    writer.AddObject(transform, 2);

    SerializedFileWriterExternal defaultResources;
    defaultResources.pathName = core::string("library/tarvo default resources");
    defaultResources.guid[2] = 14;
    const int32_t resourcesFile = writer.AddExternal(defaultResources);
    TypeTree behaviourTree(kMemTempAlloc);
    MakeBehaviourTree(behaviourTree);
    uint8_t behaviourData[8];
    StoreWord(behaviourData, uint32_t(resourcesFile), seed.bigEndian);
    StoreWord(behaviourData + 4, uint32_t(kDefaultResourcesScript), seed.bigEndian);
    SerializedFileWriterObject behaviour;
    behaviour.localID = 3;
    behaviour.classID = kMonoBehaviourClassID;
    behaviour.scriptTypeIndex = seed.version >= 11 ? writer.AddScriptType(resourcesFile, kDefaultResourcesScript) : int16_t(-1);
    behaviour.storedTree = &behaviourTree;
    behaviour.rawData = behaviourData;
    behaviour.rawDataSize = sizeof(behaviourData);
    writer.AddObject(behaviour);

    const uint8_t replacedData[4] = { 0, 0, 0, 0 };
    SerializedFileWriterObject replaced;
    replaced.localID = 4;
    replaced.classID = kReplacedClassID;
    replaced.rawData = replacedData;
    replaced.rawDataSize = sizeof(replacedData);
    writer.AddObject(replaced);

    const core::string path = Format("%s/v%02d-%s%s.assets", folder, seed.version, seed.bigEndian ? "big" : "little",
        seed.typeTrees ? "" : "-notrees");
    if (!writer.WriteToFile(path))
        return false;
    printf("%s\n", path.c_str());
    return true;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartEngineForFuzzing();
    Object* gameObject = Object::Produce(&TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    Object* transform = Object::Produce(&TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault);
    gameObject->SetName("Seed");
    bool written = true;
    for (int32_t version = 2; version <= 17; ++version)
        for (bool bigEndian : { false, true })
            written = WriteSeed(argv[1], Seed{ version, bigEndian, true }, *gameObject, *transform) && written;
    for (bool bigEndian : { false, true })
        written = WriteSeed(argv[1], Seed{ 17, bigEndian, false }, *gameObject, *transform) && written;
    DestroySingleObject(transform);
    DestroySingleObject(gameObject);
    return written ? 0 : 1;
}
