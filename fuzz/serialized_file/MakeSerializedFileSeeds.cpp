// Writes the seed corpus of the serialized-file fuzz target: small files made
// by the serialized-file writer, one for every format version in both byte
// orders, plus the variants without type trees, and 2D textures: a sound one
// in both byte orders and one for each way a stored header can lie about
// its pixels, and the files of the game's level data as the data builder
// writes them (the classes the player reads). Usage: <output folder>.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/FuzzPlayerStartup.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Builds small files in memory and writes them to one folder, printing their paths. The version
// seeds come first: two engine objects shared by all of them, plus two objects given as raw bytes.
// The texture seeds follow, first from a real texture, then from hand-made headers stored under
// the type tree taken from that texture. The game's data files come last. A failed write does not
// stop the later groups; it is carried in a flag that becomes the exit code.
const int32_t kMonoBehaviourClassID = 114;
// A stored class the reader replaces.
const int32_t kReplacedClassID = 241;
// The script of the default resources that the reader turns into its own class.
const int64_t kDefaultResourcesScript = 12000;

void AddNode(TypeTree& tree, uint8_t depth, const char* type, const char* name, int32_t byteSize)
{
    // The node stores offsets of interned strings, and its index is the node count before the
    // push, so it equals its own position. Nodes must be added parent first, since only depth
    // expresses the nesting.
    TypeTreeNode node = { 1, depth, 0, tree.InternString(type), tree.InternString(name), byteSize, int32_t(tree.m_Nodes.size()), 0 };
    tree.m_Nodes.push_back(node);
}

// A script behaviour's stored layout: its script reference as two 32-bit
// words, where files below version 11 find the script type.
void MakeBehaviourTree(TypeTree& tree)
{
    // A new tree already has its root, so the root is renamed in place and AddNode continues with
    // index 1. The reference's size of 8 is the sum of its two 4-byte children.
    tree.m_Nodes[0].m_TypeNameOffset = tree.InternString("MonoBehaviour");
    tree.m_Nodes[0].m_FieldNameOffset = tree.InternString("Base");
    tree.m_Nodes[0].m_Index = 0;
    AddNode(tree, 1, "PPtr<MonoScript>", "m_Script", 8);
    AddNode(tree, 2, "int", "m_FileID", 4);
    AddNode(tree, 2, "int", "m_PathID", 4);
}

// For 12000, which is 0x2EE0, the big-endian bytes are 00 00 2E E0 and the little-endian ones E0
// 2E 00 00.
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

// Writes one file with four objects under local IDs 1 to 4. The two engine objects are borrowed:
// the caller reuses them for the next seed and destroys them itself.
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
    // The index returned here goes into both the script reference and the script type, so the
    // external must be added before either is made.
    const int32_t resourcesFile = writer.AddExternal(defaultResources);
    TypeTree behaviourTree(kMemTempAlloc);
    MakeBehaviourTree(behaviourTree);
    uint8_t behaviourData[8];
    // These bytes are handed over raw, so they must already be in the byte order of the file.
    StoreWord(behaviourData, uint32_t(resourcesFile), seed.bigEndian);
    StoreWord(behaviourData + 4, uint32_t(kDefaultResourcesScript), seed.bigEndian);
    SerializedFileWriterObject behaviour;
    behaviour.localID = 3;
    behaviour.classID = kMonoBehaviourClassID;
    // From version 11 on the object names its script through a script type index; version 10 and
    // below get -1 and rely on the reference in the stored bytes.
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

    // Gives names such as v02-little.assets and v17-big-notrees.assets, so no two seeds share a
    // file.
    const core::string path = Format("%s/v%02d-%s%s.assets", folder, seed.version, seed.bigEndian ? "big" : "little",
        seed.typeTrees ? "" : "-notrees");
    if (!writer.WriteToFile(path))
        return false;
    printf("%s\n", path.c_str());
    return true;
}

// The stored header of an 8 x 8 RGBA32 texture of one level.
struct TextureSeedHeader
{
    const char* name;
    // The defaults agree with each other: 8 x 8 pixels of 4 bytes make 256. A seed that changes
    // one value therefore has just that one contradiction.
    int32_t width = 8, height = 8, imageSize = 256, format = kTexFormatRGBA32, mipCount = 1, imageCount = 1;
    uint32_t byteCount = 256;
};

void AppendWord(dynamic_array<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The little-endian streamed bytes of the header with byteCount pixels.
void WriteTextureSeedData(const TextureSeedHeader& header, dynamic_array<uint8_t>& bytes)
{
    AppendWord(bytes, 0);  // empty name
    // The order of these words must follow the type tree the bytes are stored under, as nothing in
    // the data names a field.
    for (int32_t value : { header.width, header.height, header.imageSize, header.format, header.mipCount, 1, header.imageCount, 2, 1, 1, 0, 0, 0, 0 })
        AppendWord(bytes, uint32_t(value));
    // This count is always true to the bytes that follow; the contradictions lie between it and
    // the header values above.
    AppendWord(bytes, header.byteCount);
    for (uint32_t i = 0; i < header.byteCount; ++i)
        bytes.push_back(uint8_t(i));
    // Pads to a multiple of four before the next words. The present counts 0, 128, 256 and 260
    // need no padding; 130 would get two bytes.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    for (int i = 0; i < 3; ++i)
        AppendWord(bytes, 0);  // no streamed data
}

bool WriteTextureSeeds(const char* folder)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    bool written = texture->InitTexture(8, 8, kTexFormatRGB565, Texture2D::kMipmapMask, 1, -1, nullptr);
    for (bool bigEndian : { false, true })
    {
        SerializedFileWriterOptions options;
        options.bigEndian = bigEndian;
        SerializedFileWriter writer(options);
        writer.AddObject(*texture, 1);
        const core::string path = Format("%s/texture2d-%s.assets", folder, bigEndian ? "big" : "little");
        // The write stands on the left of &&, so an earlier failure does not keep this file from
        // being written.
        written = writer.WriteToFile(path) && written;
        printf("%s\n", path.c_str());
    }
    TypeTree tree(kMemTempAlloc);
    // The tree is taken while the texture still exists; the hand-made files below need only the
    // tree.
    GenerateTypeTree(*texture, tree, 0);
    DestroySingleObject(texture);

    // The name has no default and is printed into the path, so each of the eight entries must set
    // it.
    TextureSeedHeader headers[8];
    headers[0].name = "wide";
    // At 16385 x 8 pixels of 4 bytes the image would need 524320 bytes, against the 256 stored.
    headers[0].width = 16385;
    headers[1].name = "invalid-format";
    headers[1].format = 28;
    headers[2].name = "too-many-mips";
    // An 8 x 8 image has four levels, 8, 4, 2 and 1, so five is one too many.
    headers[2].mipCount = 5;
    headers[3].name = "short-image-size";
    // Both sizes agree with each other but are half of what the dimensions need.
    headers[3].imageSize = headers[3].byteCount = 128;
    headers[4].name = "image-count-overflow";
    // 0x1000000 images of 256 bytes make exactly 2^32, which becomes 0 in 32 bits and so matches
    // the byte count of 0.
    headers[4].imageCount = 0x1000000;
    headers[4].byteCount = 0;
    headers[5].name = "long-data";
    // Four bytes more than the single image of 256.
    headers[5].byteCount = 260;
    headers[6].name = "sound";
    headers[7].name = "images-without-bytes";
    // Here the product is 1610612992, which still fits a signed 32-bit integer, so it does not
    // wrap while no pixel bytes are stored.
    headers[7].imageCount = 6291457;
    headers[7].byteCount = 0;
    for (const TextureSeedHeader& header : headers)
    {
        dynamic_array<uint8_t> data(kMemTempAlloc);
        WriteTextureSeedData(header, data);
        SerializedFileWriter writer;
        SerializedFileWriterObject entry;
        entry.localID = 1;
        entry.classID = TypeRecords::Texture2D.classID;
        entry.storedTree = &tree;
        entry.rawData = data.data();
        entry.rawDataSize = uint32_t(data.size());
        writer.AddObject(entry);
        const core::string path = Format("%s/texture2d-header-%s.assets", folder, header.name);
        written = writer.WriteToFile(path) && written;
        printf("%s\n", path.c_str());
    }
    return written;
}

bool WriteGameLevelSeeds(const char* folder)
{
    SampleDataFiles files;
    // When the build fails, nothing of this group is written and the failure reaches the exit
    // code.
    if (!BuildScriptedDataFiles(GameBuild(), files))
        return false;
    bool written = true;
    for (const SampleDataFile& file : files)
    {
        core::string name = file.name;
        // Spaces become dashes in the file name, so "a b" is written as game-a-b.
        for (size_t i = 0; i < name.size(); ++i)
            name[i] = name[i] == ' ' ? '-' : name[i];
        const core::string path = Format("%s/game-%s", folder, name.c_str());
        written = WriteBytesToFile(file.bytes.data(), file.bytes.size(), path) && written;
        printf("%s\n", path.c_str());
    }
    return written;
}
}

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 that some seed could not be made, 0 that all were written.
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartPlayerForFuzzing();
    Object* gameObject = Object::Produce(&TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    Object* transform = Object::Produce(&TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault);
    gameObject->SetName("Seed");
    bool written = true;
    // Sixteen versions in two byte orders give 32 files; the loop after it adds two for version 17
    // without type trees.
    for (int32_t version = 2; version <= 17; ++version)
        for (bool bigEndian : { false, true })
            written = WriteSeed(argv[1], Seed{ version, bigEndian, true }, *gameObject, *transform) && written;
    for (bool bigEndian : { false, true })
        written = WriteSeed(argv[1], Seed{ 17, bigEndian, false }, *gameObject, *transform) && written;
    // Only now are the two shared objects free to go, as the last WriteSeed call has returned.
    DestroySingleObject(transform);
    DestroySingleObject(gameObject);
    written = WriteTextureSeeds(argv[1]) && written;
    written = WriteGameLevelSeeds(argv[1]) && written;
    return written ? 0 : 1;
}
