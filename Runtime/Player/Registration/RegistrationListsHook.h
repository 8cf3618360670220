#pragma once
// The start-up registration lists that name what the libraries above the
// object library provide: the statically linked modules and the internal
// calls. They call into those libraries, so they live in a registration unit
// built into the program (and the test start-ups); the program hands them
// over here before the engine starts. Unset, nothing is registered.
struct RegistrationLists
{
    void (*registerStaticallyLinkedModules)();
    void (*registerAllInternalCalls)();
};

// The lists must outlive every call below; null removes them. Answers the
// lists set before. Main thread, before the engine starts.
const RegistrationLists* SetRegistrationLists(const RegistrationLists* lists);

// Each calls its list when one is set.
void CallRegisterStaticallyLinkedModules();
void CallRegisterAllInternalCalls();
