#pragma once
// The records of script field transfer: serialization kinds and keys, the
// per-kind tables of built-in field types, and the compiled command lists
// that a runner plays against one script object.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptFieldInfo;
struct ScriptMethodInfo;
struct ScriptTransferCommand;
struct ScriptTransferState;

enum ScriptTransferKind : uint8_t
{
    kScriptTransferStreamedRead = 1,
    kScriptTransferSwappedStreamedRead = 2,
    kScriptTransferStreamedWrite = 3,
    kScriptTransferSafeRead = 5,
    kScriptTransferTypeTree = 6,
    kScriptTransferRemapPPtrs = 7,
    kScriptTransferJsonWrite = 8,
    kScriptTransferJsonRead = 9
};

// Low byte a ScriptTransferKind, high byte the references-only flag.
typedef uint16_t ScriptTransferKey;

constexpr ScriptTransferKey kScriptTransferReferencesOnly = 0x100;
constexpr ScriptTransferKey kScriptTransferRemapPPtrsKey = kScriptTransferReferencesOnly | kScriptTransferRemapPPtrs;

inline ScriptTransferKind GetScriptTransferKind(ScriptTransferKey key) { return static_cast<ScriptTransferKind>(key & 0xFF); }
inline bool IsReferencesOnlyKey(ScriptTransferKey key) { return (key & kScriptTransferReferencesOnly) != 0; }

// Meta flags the tables OR into the fields of a type.
constexpr uint32_t kScriptTransferMetaBoolean = 0x100;
constexpr uint32_t kScriptTransferMetaChar = 0x2000000;

typedef void (*ScriptTransferFunction)(const ScriptTransferCommand& command, ScriptTransferState& state);

// One built-in field type of a kind.
struct ScriptTypeTransferEntry
{
    const ScriptClass* klass = nullptr;
    ScriptTransferFunction transfer = nullptr;
    ScriptTransferFunction arrayTransfer = nullptr;
    uint32_t metaFlags = 0;
    // The entry also serves references-only lists.
    uint8_t references = 0;
    // Bytes the transfer copies unchanged from the stream into the field,
    // with no alignment after them and nothing else done; 0 when it does
    // more. Only a kind with a plain run transfer sets it.
    uint8_t plainBytes = 0;
};

// One per kind, made under the Serialization label.
struct ScriptTypeTransferTable
{
    dynamic_array<ScriptTypeTransferEntry> entries{ kMemSerialization };
    ScriptTransferFunction callbackTransfer = nullptr;
    ScriptTransferFunction arrayAccessor = nullptr;
    ScriptTransferFunction nestedObjectTransfer = nullptr;
    ScriptTransferFunction nestedArrayTransfer = nullptr;
    // Reads a run of plain fields (see ScriptFieldDescriptor::plainRunBytes)
    // in one copy; null for kinds that transfer every field on its own.
    ScriptTransferFunction plainRunTransfer = nullptr;
    // Serves every field whose class derives from the engine's Object class.
    ScriptTypeTransferEntry objectReference;
};

// What a transfer function knows of the field it serves.
struct ScriptFieldDescriptor
{
    const ScriptFieldInfo* field = nullptr;
    const char* name = nullptr;
    const char* typeName = nullptr;
    // For an array field the array class.
    const ScriptClass* klass = nullptr;
    uint8_t typeCode = 0;
    // Inside a boxed object, counting the 16-byte header.
    int32_t offset = 0;
    uint32_t metaFlags = 0;
    // name's bytes with its end (strlen + 1), worked out once as the
    // commands are built so that a reader comparing names as blocks need
    // not measure it on every read; 0 when not known.
    uint32_t nameSize = 0;
    // Array and List fields; otherwise the field class.
    const ScriptClass* elementClass = nullptr;
    uint8_t elementTypeCode = 0;
    const char* elementClassName = nullptr;
    ScriptTransferFunction secondaryTransfer = nullptr;
    // Headers of nested objects and arrays: how many commands follow and belong to it.
    uint32_t subCommandCount = 0;
    uint8_t isValueType = 0;
    // The first command of a run of plain fields that lie back to back in
    // the object and in the stream: the run's bytes and commands (this one
    // included), and this field's own transfer. The run's transfer copies
    // them at once when it can, else runs plainFieldTransfer and leaves the
    // run's other commands to run one by one.
    uint32_t plainRunBytes = 0;
    uint32_t plainRunCommands = 0;
    ScriptTransferFunction plainFieldTransfer = nullptr;
};

struct ScriptTransferCommand
{
    ScriptTransferFunction transfer = nullptr;
    ScriptFieldDescriptor descriptor;
    const ScriptMethodInfo* callbackMethod = nullptr;
    uintptr_t callbackReserved = 0;
    uint8_t isBefore = 0;
    uint8_t isAfter = 0;
};

struct ScriptTransferCommandList
{
    dynamic_array<ScriptTransferCommand> commands{ kMemDynamicArray };
    // The depth warning was already reported for this list.
    bool depthWarningReported = false;
};
