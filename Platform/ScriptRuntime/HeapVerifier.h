#pragma once
// A check for breaches of "every reference is a Ref": after marking, it
// reports every word of a live object, outside its reference map, that holds
// the start of a script object. Such a pointer is invisible to the collector.
// Off by default (integers may look like pointers); on with
// TARVO_SCRIPT_GC_VERIFY=1 or SetHeapVerification.

namespace ScriptRuntime
{
    void SetHeapVerification(bool enabled);
    bool IsHeapVerificationEnabled();
}

namespace ScriptHeapVerifier
{
    // The collector calls it with the marks of a collection in place.
    void VerifyMarkedObjects();
}
