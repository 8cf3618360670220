/*
 * Holds one key with its value and registers both getters for scripts, with the fields registered
 * as private.
 */
#pragma once
// KeyValuePair<K,V> ("System.Collections.Generic.KeyValuePair`2"): what a
// dictionary enumerates.
#include "Platform/ScriptRuntime/Corlib/Collections/GenericCorlibClass.h"

template<class K, class V>
struct KeyValuePair
{
    using Arguments = GenericArguments<K, V>;
    TARVO_CORLIB_GENERIC_STRUCT(KeyValuePair, "KeyValuePair", "System.Collections.Generic", Arguments)

    K key{};
    V value{};

    // Returns a copy: assigning to the result leaves the pair as it was, though a reference copy
    // still names the same object.
    K get_Key() const { return key; }
    V get_Value() const { return value; }

    static void RegisterScriptMembers(ScriptClassBuilder<KeyValuePair>& builder)
    {
        builder.Field("key", &KeyValuePair::key, kFieldPrivate)
            .Field("value", &KeyValuePair::value, kFieldPrivate)
            .template Method<&KeyValuePair::get_Key>("get_Key")
            .template Method<&KeyValuePair::get_Value>("get_Value");
    }
};
