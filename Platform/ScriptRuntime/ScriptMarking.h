#pragma once
// Marking with an explicit stack (never recursion): what the collector and
// the liveness walk share. Callers hold the safepoint lock exclusively.
#include "Runtime/Core/Containers/DynamicArray.h"

class ScriptObject;

class ScriptMarker
{
public:
    typedef void (*Observer)(ScriptObject* object, void* context);

    // observer, when given, sees every object when it is first marked.
    explicit ScriptMarker(Observer observer = nullptr, void* context = nullptr);

    void MarkAndPush(ScriptObject* object);
    // Every word in [low, high) that points into an allocated object.
    void ScanConservatively(const char* low, const char* high);
    // Marks everything reachable from what was pushed.
    void Drain();

private:
    void Trace(ScriptObject* object);

    dynamic_array<ScriptObject*> m_Stack;
    Observer m_Observer;
    void* m_Context;
};
