/*
 * Moves a script object's fields through a serializer by running a list of transfer commands. The
 * public functions differ in the key and serializer they pass to one shared helper, which finds or
 * builds the list and runs it. The safe read also changes the reader's current type name for the
 * length of the run, and puts it back afterwards.
 */
#include "Runtime/Scripting/ScriptObjectTransfer.h"

#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
    // The key and the serializer must belong together: commands receive the transfer as its base
    // class and cast it back to the type of their kind, as the remap commands do with
    // PPtrRemapper. A mismatched pair would compile and then cast to the wrong type.
    void TransferScriptObject(ScriptTransferKey key, TransferBase& transfer, ScriptingObjectPtr object, const ScriptClass* klass,
        MonoScriptCache* cache)
    {
        if (klass == nullptr)
            return;
        // Opened before the cache lookup and held until return, so looking up, building and
        // running the commands all happen inside it.
        ScriptAccessScope access;
        bool reportedFlag = false;
        if (const ScriptTransferCommandList* cached = GetScriptTransferCommands(cache, key, reportedFlag))
        {
            RunScriptTransferCommands(*cached, MakeScriptObjectTarget(object, klass), transfer);
            return;
        }
        // Without a table the function returns before anything is built, leaving the object and
        // the serializer as they were and reporting nothing.
        const ScriptTypeTransferTable* table = GetScriptTypeTransferTable(key);
        if (table == nullptr)
            return;
        ScriptCommandBuildContext context;
        context.klass = klass;
        context.registry = &GetEngineScriptClasses();
        context.key = key;
        context.table = table;
        // Lives on this call's stack and is not handed to the cache, so a key that is not cached
        // pays for a full build on each object transferred.
        ScriptTransferCommandList temporary;
        BuildScriptTransferCommands(context, temporary, nullptr, false);
        RunScriptTransferCommands(temporary, MakeScriptObjectTarget(object, klass), transfer);
    }
}

void TransferScriptObjectStreamedWrite(StreamedWriter& writer, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    TransferScriptObject(kScriptTransferStreamedWrite, writer, object, klass, cache);
}

void TransferScriptObjectStreamedRead(StreamedReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    TransferScriptObject(kScriptTransferStreamedRead, reader, object, klass, cache);
}

// The object itself can change here: when the remapper writes back, references are stored again
// and null arrays become empty ones.
void TransferScriptObjectRemapPPtrs(PPtrRemapper& remapper, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    TransferScriptObject(kScriptTransferRemapPPtrsKey, remapper, object, klass, cache);
}

void TransferScriptObjectTypeTree(TypeTreeGenerator& generator, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    TransferScriptObject(kScriptTransferTypeTree, generator, object, klass, cache);
}

void TransferScriptObjectSwappedRead(SwappedStreamedReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    TransferScriptObject(kScriptTransferSwappedStreamedRead, reader, object, klass, cache);
}

// Former field names are registered under the script class's name: while
// the object's own fields are looked up, the enclosing field (a behaviour's
// root, typed "MonoBehaviour") goes by that name.
void TransferScriptObjectSafeRead(SafeReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache)
{
    // The helper makes this test too, but the class name is needed before the helper is reached.
    if (klass == nullptr)
        return;
    // Only the pointer is kept, so the enclosing name's text has to outlive the run. For a field
    // typed "Holder", lookups go by the script class's name during the run and "Holder" is current
    // again after it.
    const char* enclosingTypeName = reader.GetCurrentTypeName();
    reader.SetCurrentTypeName(Scripting::GetClassName(klass));
    TransferScriptObject(kScriptTransferSafeRead, reader, object, klass, cache);
    // Reached also when the helper returns early for lack of a table, so the caller gets its own
    // name back in that case too.
    reader.SetCurrentTypeName(enclosingTypeName);
}
