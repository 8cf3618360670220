#pragma once
// Registration of the engine's classes. A module that builds a class attaches
// its factory, instance size and hooks from its explicit registration
// function, before RegisterAllClasses runs; a class left without a factory
// cannot be produced.
#include <cstdint>
#include "Runtime/Objects/Types/ClassTable.h"

// record is the class's TypeRecords::<Name>. Both log an error and change
// nothing for a record that is no engine class or is registered already.
void SetClassFactory(TypeRecord& record, ObjectFactory factory, int32_t instanceSize);
void SetClassHooks(TypeRecord& record, ClassHookFunction initialize, ClassHookFunction postInitialize, ClassHookFunction cleanup);

// Registers Object, the root; the object model's start-up does this right
// after creating the registry.
void RegisterObjectClass();
// Registers the pseudo types, then every engine class other than Object.
void RegisterAllClasses();
