#pragma once
// The entry points through which engine serialization reaches the fields of
// a script object, one per kind. Each takes the class's cached command list
// (or compiles a temporary one when the key is not cached: always for the
// byte-swapped read, and without a MonoScriptCache) and runs it on the
// object. A kind without a registered table transfers no script field. On a
// loading thread the whole run holds one script access scope.
#include "Runtime/Mono/ScriptingObjects.h"

class MonoScriptCache;
class PPtrRemapper;
class SafeReader;
class StreamedReader;
class StreamedWriter;
class SwappedStreamedReader;
class TypeTreeGenerator;

void TransferScriptObjectStreamedWrite(StreamedWriter& writer, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
void TransferScriptObjectStreamedRead(StreamedReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
void TransferScriptObjectRemapPPtrs(PPtrRemapper& remapper, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
void TransferScriptObjectTypeTree(TypeTreeGenerator& generator, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
void TransferScriptObjectSwappedRead(SwappedStreamedReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
void TransferScriptObjectSafeRead(SafeReader& reader, ScriptingObjectPtr object, const ScriptClass* klass, MonoScriptCache* cache);
