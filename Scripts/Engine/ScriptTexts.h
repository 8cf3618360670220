#pragma once
// The fixed texts of the engine's script API, in one place so that what one
// class produces another can recognise: the stack-trace producers and the
// post-processor agree on every separator and marker here, so a produced
// trace always survives cleaning.

namespace TarvoEngine::ScriptTexts
{
    constexpr const char* kTarvoExceptionDefaultMessage = "An engine error occurred.";
    constexpr const char* kDestroyedObjectDefaultMessage = "The object of this reference has been destroyed.";
    // What PlayerPrefs raises when the store refuses a value.
    constexpr const char* kPreferenceWriteFailed = "Could not store the value in the player preferences.";

    // Logger: what a null message prints as, and the format of a message.
    constexpr const char* kNullMessage = "Null";
    constexpr const char* kMessageFormat = "{0}";

    // A frame line: "Namespace.Class:Method(Type, Type) in <file:line>".
    constexpr const char* kNamespaceSeparator = ".";
    constexpr const char* kTypeMethodSeparator = ":";
    constexpr const char* kParametersOpen = "(";
    constexpr const char* kParameterSeparator = ", ";
    constexpr const char* kParametersClose = ")";
    // Five characters: the post-processor finds the location by it.
    constexpr const char* kLocationOpen = " in <";
    constexpr const char* kLocationClose = ">";
    // The cleaned location: " (at file:line)".
    constexpr const char* kCleanLocationOpen = " (at ";
    constexpr const char* kCleanLocationClose = ")";

    // An exception's text: "Type: message"; an inner exception's follows
    // its outer one's after the chain separator, and its frames follow a
    // line of kInnerExceptionLine and its text.
    constexpr const char* kExceptionMessageSeparator = ": ";
    constexpr const char* kExceptionChainSeparator = " ---> ";
    constexpr const char* kInnerExceptionLine = "Caused by ";

    // ExtractStringFromExceptionInternal's refusal of a non-exception.
    constexpr const char* kNotAnExceptionMessage = "ExtractStringFromExceptionInternal called with null or a non-exception";

    // SetProjectFolder turns Windows separators into "/".
    constexpr const char* kFolderReplaced = "\\";
    constexpr const char* kFolderReplacement = "/";

    // Post-processing. Lines that are no frames.
    constexpr const char* kSkippedLinePrefix = "--- ";
    // A line prefix some traces carry; dropped (three characters).
    constexpr const char* kFramePrefix = "at ";
    // With stripping on, cleaning ends at the frame of the extraction itself:
    // the rest is the native caller's stack.
    constexpr const char* kStopLinePrefix = "TarvoEngine.StackTraceUtility:ExtractStringFromExceptionInternal(";
    // Runtime frames that tell the reader nothing.
    constexpr const char* kSkippedMarkers[] = {"(wrapper ", "<native code>", "<internal call>"};
    // An offset annotation, removed from its marker to its closing text.
    constexpr const char* kOffsetOpen = " [0x";
    constexpr const char* kOffsetClose = "]";
    // The base library's namespaces: runs of their frames shrink to one.
    constexpr const char* kSystemPrefixes[] = {"System.", "Internal.", "Interop.", "Corlib.", "Runtime.", "Platform."};
    // The engine's logging and trace classes. Their frames carry no location
    // and, when stripping, are left out.
    constexpr const char* kEngineInternalClasses[] = {"Debug", "Logger", "DebugLogHandler", "StackTraceUtility"};
    constexpr const char* kEngineInternalEnd = ")";

    // BuildManifestObject.GetValue of a key it cannot give.
    constexpr const char* kManifestValueMissing = "The build manifest has no value of the requested type for key: ";

    // BuildManifest: where Load finds the asset, the text of no values, what
    // a missing asset logs ({0}: the path), ToString's header and its line
    // for each pair ({0}: key, {1}: value), and the message of a missing
    // key ({0}: the key).
    constexpr const char* kBuildManifestPath = "BuildManifest";
    constexpr const char* kBuildManifestEmptyJson = "{}";
    constexpr const char* kBuildManifestMissingFormat = "No build manifest was found in the resources at \"{0}\"; an empty one is used.";
    constexpr const char* kBuildManifestHeader = "Build manifest:";
    constexpr const char* kBuildManifestLineFormat = "{0}: {1}";
    constexpr const char* kBuildManifestKeyMissingFormat = "The build manifest has no value for the key \"{0}\".";
    // The two lookups without a type, kept for older callers.
    constexpr const char* kBuildManifestObsoleteWithDefault = "Use GetValue<type>(string, object) instead.";
    constexpr const char* kBuildManifestObsolete = "Use GetValue<type>(string) instead.";
}
