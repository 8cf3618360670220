#pragma once
// A notification's user info between the platform's property lists and the
// script layer's collections. Dictionaries become Hashtables and arrays
// ArrayLists (filled through "Add"), data an ArrayList of boxed Bytes,
// dates DateTimes, numbers the boxed value of their type code ('c', 'd',
// 'f', 'i', 'q'; any other code gives null). Back, any IDictionary and IList
// are read through their enumerators; a list whose first element is a Byte
// becomes data. A key that is not a string, or a value of any other type,
// raises the script exception "Invalid key/value type." into the calling
// script. Main thread, inside an internal call.
#include "Platform/Host/HostPropertyList.h"
#include "Runtime/Mono/ScriptingObjects.h"

// A new Hashtable of the pairs whose key text and converted value are not
// null; null while the script layer has no Hashtable.
ScriptingObjectPtr NativeToScriptDictionary(const HostPlistValue& dictionary);
// The script value of a property-list value; null where there is none.
ScriptingObjectPtr NativeToScriptValue(const HostPlistValue& value);

// The pairs of a script dictionary whose converted key and value are both
// there; a null dictionary gives an empty one.
HostPlistValue ScriptToNativeDictionary(ScriptingObjectPtr dictionary);
// False, leaving result as it is, for a null value.
bool ScriptToNativeValue(ScriptingObjectPtr value, HostPlistValue& result);
