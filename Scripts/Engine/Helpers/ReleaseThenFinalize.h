#pragma once
// The finalizer of a script object that owns a native record: release it,
// then run the base finalizer whatever the release did; an exception from
// the release is raised again after the base finalizer ran.
#include "Platform/ScriptRuntime/ScriptObject.h"

template<class Release>
void ReleaseThenFinalize(ScriptObject& object, Release release)
{
    try
    {
        release();
    }
    catch (...)
    {
        object.ScriptObject::Finalize();
        throw;
    }
    object.ScriptObject::Finalize();
}
