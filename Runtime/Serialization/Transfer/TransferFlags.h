#pragma once
// The two flag words of serialization. Serialization flags are fixed for one
// pass and reach every serialize function; meta flags describe one field and
// are recorded in type trees.
#include <cstdint>

// Bits of a pass's serialization flags.
enum TransferFlags : uint32_t
{
    kTransferNone = 0,
    // References are stored as (m_FileID, m_PathID) of the file being read or
    // written; without it a reference's first word is the instance ID.
    kTransferReadWriteFromSerializedFile = 0x1,
    // The type-tree generator gives nodes carrying kMetaNotCountedInIndex
    // index -1 without advancing the running index.
    kTransferIgnoreNotCountedFieldsInIndex = 0x20,
    // Script objects' serialization callbacks are not run.
    kTransferSkipScriptSerializationCallbacks = 0x80,
    // Set by the serialized-file reader on every read.
    kTransferFromSerializedFile = 0x100,
    // The data is of the other byte order: every value read is swapped.
    kTransferSwapEndianess = 0x200,
    // The serialized-file reader generates the current tree to compare it
    // with a stored one.
    kTransferGenerateCurrentTypeTree = 0x2000,
    // Copying one object's serialized state into another: the component's
    // link to its GameObject is neither written nor read.
    kTransferCopyObjectState = 0x4000,
    // References met while reading are resolved with the thread-safe lookup.
    kTransferThreadedRead = 0x800000,
    // Built-in resource files: no version check, hide flags 0x3F on read.
    kTransferBuiltinResources = 0x1000000,
    // Compressed animation clips keep their rotation curves out of the data.
    kTransferSkipCompressedRotationCurves = 0x2000000
};

// Bits of a field's meta flags.
enum TransferMetaFlags : uint32_t
{
    kMetaNone = 0,
    // On the m_FileID and m_PathID fields of references and on the "Array"
    // node of strings.
    kMetaInternalField = 0x1,
    // References followed when the objects an object depends on are
    // collected.
    kMetaStrongReference = 0x40,
    // A flag presented as a toggle (Behaviour's m_Enabled).
    kMetaToggle = 0x100,
    // Not counted in the type-tree index under
    // kTransferIgnoreNotCountedFieldsInIndex.
    kMetaNotCountedInIndex = 0x1000,
    // The stream is aligned to 4 right after this field.
    kMetaAlignBytes = 0x4000,
    // Some descendant carries kMetaAlignBytes.
    kMetaAnyChildAligned = 0x8000,
    // A number shown as a set of bits ("BitField" m_Bits).
    kMetaBitMask = 0x400000,
    // On "Vector3f", "Vector4f", "Quaternionf" and the four-float
    // "ColorRGBA" nodes.
    kMetaVectorValue = 0x200000
};
