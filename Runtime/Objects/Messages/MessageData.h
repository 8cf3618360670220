#pragma once
// What a sender passes with a message.
#include <cstdint>

struct TypeRecord;

struct MessageData
{
    // The parameter's type; equals the message's parameter type (null for
    // messages without parameter).
    const TypeRecord* type;
    // Integers, floats and bools by value; objects, collisions and vectors
    // by pointer.
    union
    {
        int32_t intValue;
        float floatValue;
        bool boolValue;
        void* pointerValue;
        uint64_t bits;
    } value;
    // The script object, for parameters of type MonoObject.
    void* scriptObject;
};
