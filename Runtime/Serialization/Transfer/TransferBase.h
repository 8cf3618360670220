#pragma once
// The common header of every serialization kind and the defaults of the
// transfer interface. A kind is a class passed as the template argument of a
// serialize function; serialize functions call only the members listed here,
// so every kind (streamed, remapping, type tree, safe read and the later
// script-data and JSON kinds) provides them all:
//
//   static constexpr bool kIsReading, kIsWriting, kIsRemapping, kHasRootField, kIsJson
//   template<class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
//   template<class T> void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
//   template<class T> void TransferBasicData(T& data)        // a scalar's bytes
//   template<class C> void TransferSTLStyleArray(C& container, uint32_t metaFlags = 0)
//   void TransferTypelessSize(uint32_t& byteCount, const char* name, uint32_t metaFlags = 0)
//   void TransferTypelessBytes(uint32_t byteCount, void* buffer)  // const void* for writers
//   void TransferPPtr(int32_t& instanceID)                   // a reference's instance ID
//   void Align()
//   plus the version and meta-flag hooks below (no-ops here).
//
// Transfer looks the value up in SerializeTraits<T> (SerializeTraits.h) for
// its type name and its serialize step. A kind with kHasRootField wraps a
// whole object in one field "Base" of the class's registered name (see
// TransferObject in TransferInstantiation.h).
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"

class TransferBase
{
public:
    explicit TransferBase(uint32_t flags, MemoryLabel label = kMemDefault)
        : m_Flags(flags), m_UserData(nullptr), m_MemoryLabel(label) {}

    uint32_t GetFlags() const { return m_Flags; }
    // References go through (m_FileID, m_PathID) of a serialized file.
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kTransferReadWriteFromSerializedFile) != 0; }
    // Values read are byte-swapped (streamed kinds: the swapped reader).
    bool ConvertEndianess() const { return (m_Flags & kTransferSwapEndianess) != 0; }

    // Opaque value for the serialize functions; null unless a caller sets it.
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // A reader's arrays and strings without storage take this label before
    // they are resized.
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }

    // Versions: a serialize function sets the version of the field it
    // serializes and asks about the stored one. Kinds that read or write the
    // current layout only (every kind but the safe reader) always see the
    // current version.
    void SetVersion(int32_t) {}
    bool IsCurrentVersion() const { return true; }
    // The stored version equals this older one.
    bool IsOldVersion(int32_t) const { return false; }
    bool IsVersionSmallerOrEqual(int32_t) const { return false; }
    // ORs meta flags into the field being serialized (type trees record
    // them; other kinds ignore them).
    void AddMetaFlag(uint32_t) {}

    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kHasRootField = false;
    // The JSON kinds: value types whose JSON members differ from their
    // binary fields branch on it.
    static constexpr bool kIsJson = false;

protected:
    uint32_t m_Flags;
    void* m_UserData;
    MemoryLabel m_MemoryLabel;
};
