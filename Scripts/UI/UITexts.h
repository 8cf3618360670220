#pragma once
// The fixed texts of the UI toolkit's script code (image, namespace,
// messages), in one place.

namespace UITexts
{
    // The image and namespace the toolkit registers into.
    constexpr const char* kUIImage = "TarvoUI.dll";
    constexpr const char* kUINamespace = "TarvoUI";

    constexpr const char* kOrderedSetInsert = "An ordered set keeps no positions to insert at: use Add or AddUnique.";
    constexpr const char* kOrderedSetEnumeration = "An ordered set is read by index from 0 to Count.";
    constexpr const char* kPoolRepeatedRelease = "An element already back in the pool was released again; the repeated release is ignored.";
}
