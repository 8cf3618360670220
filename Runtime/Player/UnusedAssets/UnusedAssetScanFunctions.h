#pragma once
// The unused-asset scan follows an object's references with the walk its
// class registered here, or with the nearest base class's; a class without
// one on its way to Object has its serialized references walked. Modules
// register the walks of their classes from their registration functions.
class Object;
class GenericSlowGarbageCollector;
struct TypeRecord;

typedef void (*UnusedAssetScanFunction)(Object& object, GenericSlowGarbageCollector& collector);

// Replaces the class's earlier walk; main thread, at start-up.
void SetUnusedAssetScanFunction(const TypeRecord& type, UnusedAssetScanFunction function);
// The walk of the type or its nearest base that has one; null when none.
UnusedAssetScanFunction FindUnusedAssetScanFunction(const TypeRecord* type);
