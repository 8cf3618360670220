/*
 * Lays the metadata out field by field, with the format version deciding which fields exist and
 * how wide they are. WriteSerializedFileMetadata fixes the order of the sections, and each section
 * function writes through one MetadataWriter while noting in the layout where its fields landed.
 * Those positions are the byte count so far, so the output has to be empty at the start.
 * MoveMetadataPositions later turns them into file positions, once the caller knows where the
 * metadata goes.
 */
#include "tools/SerializedFileWriter/SerializedFileMetadataWriter.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeBytes.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"

namespace
{
const int32_t kMonoBehaviourClassID = 114;

class MetadataWriter
{
public:
    MetadataWriter(dynamic_array<uint8_t>& bytes, bool swapBytes, int32_t version)
        : m_Output{ bytes, swapBytes }, m_Version(version) {}

    uint32_t Position() const { return uint32_t(m_Output.bytes.size()); }

    template<class T>
    void Write(T value) { m_Output.Write(value); }

    void WriteString(const core::string& text) { m_Output.WriteString(text.c_str()); }

    // Words of a hash or GUID are swapped one by one.
    void WriteWords(const uint32_t words[4])
    {
        for (int i = 0; i < 4; ++i)
            Write(words[i]);
    }

    // To the next multiple of 4 counted from the metadata's first byte.
    void Align()
    {
        while (Position() % 4 != 0)
            Write(uint8_t(0));
    }

    // An identifier of an object or script type; returns its position.
    uint32_t WriteLocalID(int64_t localID)
    {
        // Below 14 the identifier takes 32 bits and is not aligned, so it directly follows the
        // previous field.
        if (m_Version < 14)
        {
            const uint32_t position = Position();
            Write(int32_t(localID));
            return position;
        }
        // Padding goes in before the position is taken, so the layout points at the identifier
        // itself. At position 21 three zero bytes are written and 24 is returned.
        Align();
        const uint32_t position = Position();
        Write(localID);
        return position;
    }

    void WriteTree(const TypeTree& tree) { WriteTypeTree(tree, m_Output.bytes, m_Version, m_Output.swapBytes); }

private:
    TypeTreeOutput m_Output;
    int32_t m_Version;
};

bool HasScriptHash(int32_t classID, int32_t version)
{
    // Class -1 and the script component class have the extra hash in each version that stores
    // hashes; other negative classes only below 16. Class -5 has it at version 15 but not at 16.
    return classID == -1 || (version < 16 && classID < 0) || classID == kMonoBehaviourClassID;
}

void WriteTypes(MetadataWriter& out, const SerializedFileWriterOptions& options, const MetadataTables& tables, SerializedFileWriterLayout& layout)
{
    const int32_t version = options.formatVersion;
    // The flag that tells a reader whether trees follow is written from version 13 on. Below that
    // nothing could announce their absence, so they are written whatever the option says.
    const bool treesPresent = version < 13 || options.typeTrees;
    const uint32_t zeroHash[4] = { 0, 0, 0, 0 };
    layout.typeCount = out.Position();
    out.Write(uint32_t(tables.types.size()));
    for (const MetadataTypeEntry& type : tables.types)
    {
        layout.typeEntries.push_back(out.Position());
        out.Write(type.classID);
        if (version >= 16)
            out.Write(uint8_t(type.variant ? 1 : 0));
        if (version >= 17)
            out.Write(type.scriptTypeIndex);
        if (version >= 13)
        {
            // The extra hash comes before the type's own, so such an entry holds 32 bytes of
            // hashes instead of 16.
            if (HasScriptHash(type.classID, version))
                out.WriteWords(zeroHash);
            out.WriteWords(type.typeHash);
        }
        if (treesPresent)
            out.WriteTree(*type.tree);
    }
}

void WriteObjects(MetadataWriter& out, int32_t version, const MetadataTables& tables, SerializedFileWriterLayout& layout)
{
    layout.objectCount = out.Position();
    out.Write(uint32_t(tables.objects.size()));
    for (const MetadataObjectEntry& object : tables.objects)
    {
        layout.objectEntries.push_back(out.WriteLocalID(object.localID));
        out.Write(object.byteStart);
        out.Write(object.byteSize);
        // From 16 on this word is an index into the type table, so it depends on the order in
        // which WriteTypes wrote the entries. Before that it is the class ID, repeated below in 16
        // bits.
        out.Write(version >= 16 ? object.typeIndex : uint32_t(object.classID));
        if (version < 16)
            out.Write(int16_t(object.classID));
        if (version < 11)
            out.Write(uint16_t(0));
        // From 17 on the script index is part of the type entry, so objects no longer carry it.
        if (version >= 11 && version <= 16)
            out.Write(object.scriptTypeIndex);
        if (version == 15 || version == 16)
            out.Write(uint8_t(object.variant ? 1 : 0));
    }
}

void WriteScriptTypes(MetadataWriter& out, const MetadataTables& tables, SerializedFileWriterLayout& layout)
{
    layout.scriptTypeCount = out.Position();
    out.Write(uint32_t(tables.scriptTypes.size()));
    for (const MetadataScriptType& script : tables.scriptTypes)
    {
        out.Write(script.fileIndex);
        out.WriteLocalID(script.localID);
    }
}

void WriteExternals(MetadataWriter& out, int32_t version, const MetadataTables& tables, SerializedFileWriterLayout& layout)
{
    layout.externalCount = out.Position();
    out.Write(uint32_t(tables.externalCount));
    for (size_t i = 0; i < tables.externalCount; ++i)
    {
        const SerializedFileWriterExternal& external = tables.externals[i];
        layout.externalEntries.push_back(out.Position());
        if (version >= 6)
            out.WriteString(core::string());
        if (version >= 5)
        {
            out.WriteWords(external.guid);
            out.Write(external.type);
        }
        out.WriteString(external.pathName);
    }
}
}

void WriteSerializedFileMetadata(const SerializedFileWriterOptions& options, const MetadataTables& tables,
    dynamic_array<uint8_t>& bytes, SerializedFileWriterLayout& layout)
{
    const int32_t version = options.formatVersion;
    MetadataWriter out(bytes, options.bigEndian, version);
    if (version >= 7)
        out.WriteString(options.engineVersion);
    if (version >= 8)
    {
        layout.targetPlatform = out.Position();
        out.Write(options.targetPlatform);
    }
    if (version >= 13)
        out.Write(uint8_t(options.typeTrees ? 1 : 0));
    WriteTypes(out, options, tables, layout);
    if (version >= 7 && version <= 13)
        out.Write(uint32_t(0));
    WriteObjects(out, version, tables, layout);
    if (version >= 11)
        WriteScriptTypes(out, tables, layout);
    WriteExternals(out, version, tables, layout);
    if (version >= 5)
    {
        layout.userInformation = out.Position();
        out.WriteString(options.userInformation);
    }
}

void MoveMetadataPositions(SerializedFileWriterLayout& layout, uint32_t offset)
{
    const auto move = [offset](uint32_t& position) { position += offset; };
    // Fields a version lacks stay 0; every present one follows another
    // field, so none of them lies at position 0.
    const auto moveOptional = [offset](uint32_t& position) { position += position != 0 ? offset : 0; };
    moveOptional(layout.targetPlatform);
    // Below version 7 nothing precedes the type count, so its position really is 0 and must still
    // be moved; moveOptional would take it for an absent field.
    move(layout.typeCount);
    for (uint32_t& position : layout.typeEntries)
        move(position);
    move(layout.objectCount);
    for (uint32_t& position : layout.objectEntries)
        move(position);
    moveOptional(layout.scriptTypeCount);
    move(layout.externalCount);
    for (uint32_t& position : layout.externalEntries)
        move(position);
    moveOptional(layout.userInformation);
}
