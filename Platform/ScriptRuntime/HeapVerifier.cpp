/*
 * Searches live script objects for raw pointers the collector cannot see. The switch is read from
 * the environment during static initialisation and can be changed later through
 * SetHeapVerification. When it is on, VerifyMarkedObjects hands VerifyObject to the heap's walk
 * over marked objects, so the marks must still be in place. Each suspicious word is logged as an
 * error and the scan goes on, changing nothing in the object.
 */
#include "Platform/ScriptRuntime/HeapVerifier.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    bool ReadEnvironment()
    {
        const char* value = getenv("TARVO_SCRIPT_GC_VERIFY");
        // An unset variable, or any text other than exactly 1, such as "true", leaves the check
        // off.
        return value != nullptr && strcmp(value, "1") == 0;
    }

    bool s_HeapVerificationEnabled = ReadEnvironment();

    bool IsReferenceOffset(const ScriptClass* klass, int32_t offset)
    {
        for (int32_t reference : klass->referenceOffsets)
            if (reference == offset)
                return true;
        return false;
    }

    void VerifyObject(ScriptObject* object, void*)
    {
        const ScriptClass* klass = object->GetClass();
        // Arrays, strings and opaque blocks describe their words otherwise.
        if (klass->flags & (kScriptClassArray | kScriptClassString | kScriptClassConservative))
            return;
        const char* base = reinterpret_cast<const char*>(object);
        // The bound keeps the whole word inside the instance. With 8-byte words, a 16-byte header
        // and an instanceSize of 44, offsets 16, 24 and 32 are read, and 40 stops the loop because
        // 48 exceeds 44.
        for (int32_t offset = sizeof(ScriptObject); offset + static_cast<int32_t>(sizeof(void*)) <= klass->instanceSize; offset += sizeof(void*))
        {
            const void* word = *reinterpret_cast<const void* const*>(base + offset);
            // The heap lookup comes last, so null words and mapped references never reach it. A
            // word is reported only if the lookup gives back that very address.
            if (word == nullptr || IsReferenceOffset(klass, offset) || ScriptHeap::FindObject(word) != word)
                continue;
            char message[256];
            snprintf(message, sizeof(message), "A %s holds a pointer to a script object at offset %d outside any Ref: the collector does not see it",
                klass->name, static_cast<int>(offset));
            ErrorString(message);
        }
    }
}

namespace ScriptRuntime
{
    void SetHeapVerification(bool enabled) { s_HeapVerificationEnabled = enabled; }
    bool IsHeapVerificationEnabled() { return s_HeapVerificationEnabled; }
}

namespace ScriptHeapVerifier
{
    void VerifyMarkedObjects()
    {
        if (s_HeapVerificationEnabled)
            ScriptHeap::ForEachMarked(&VerifyObject, nullptr);
    }
}
