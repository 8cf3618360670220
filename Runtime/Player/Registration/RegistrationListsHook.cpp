/*
 * Keeps one pointer to the caller's lists and calls through it on request. The lists are not
 * copied, and a call does nothing when the lists or the entry it needs are null.
 */
#include "Runtime/Player/Registration/RegistrationListsHook.h"

static const RegistrationLists* s_RegistrationLists = nullptr;

const RegistrationLists* SetRegistrationLists(const RegistrationLists* lists)
{
    const RegistrationLists* previous = s_RegistrationLists;
    s_RegistrationLists = lists;
    return previous;
}

void CallRegisterStaticallyLinkedModules()
{
    if (s_RegistrationLists != nullptr && s_RegistrationLists->registerStaticallyLinkedModules != nullptr)
        s_RegistrationLists->registerStaticallyLinkedModules();
}

void CallRegisterAllInternalCalls()
{
    if (s_RegistrationLists != nullptr && s_RegistrationLists->registerAllInternalCalls != nullptr)
        s_RegistrationLists->registerAllInternalCalls();
}
