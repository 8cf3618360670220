#pragma once
// What the language does when a value meets a parameter of type object: a
// reference passes as it is, a value (primitive, enum, value type) is boxed.
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

template<class T>
Ref<ScriptObject> AsObject(const Ref<T>& reference)
{
    return Ref<ScriptObject>::FromObject(reference.GetObject());
}

template<class T>
Ref<ScriptObject> AsObject(const T& value)
{
    return Box<T>::New(value);
}

// AsObject without the Ref, for a store that takes the object at once (an
// event's argument array).
template<class T>
ScriptObject* AsStoredObject(const Ref<T>& reference)
{
    return reference.GetObject();
}

template<class T>
ScriptObject* AsStoredObject(const T& value)
{
    return Box<T>::NewObject(value);
}
