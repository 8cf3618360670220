/*
 * Defines the ids that say what an allocation is for, from one macro list that is expanded with a
 * different helper macro for each use. Here the list yields the enumerators; the source file of
 * the name lookup expands it again into a table of texts, so a new entry reaches both. That table
 * is indexed by position, so the list must run upwards from 0 without gaps: dropping even the
 * reserved entry 111 would shift every later name by one. Custom labels have no entry and are
 * simply the range of ids after the built-in ones.
 */
#pragma once
// Memory labels: every allocation says what its memory is for. Ids 0-131 are
// the built-in labels below; ids 132-643 are custom labels served by the
// memory manager's custom slots.
#include <cstdint>

// X-macro list: id, enumerator suffix, name printed by the memory report.
#define TARVO_MEMORY_LABEL_LIST(TARVO_MEMORY_LABEL) \
    TARVO_MEMORY_LABEL(0, TempLabels, "TempLabels") \
    TARVO_MEMORY_LABEL(1, TempAlloc, "TempAlloc") \
    TARVO_MEMORY_LABEL(2, TempJobAlloc, "TempJobAlloc") \
    TARVO_MEMORY_LABEL(3, TempOverflow, "TempOverflow") \
    TARVO_MEMORY_LABEL(4, RegularLabels, "RegularLabels") \
    TARVO_MEMORY_LABEL(5, Default, "Default") \
    TARVO_MEMORY_LABEL(6, Permanent, "Permanent") \
    TARVO_MEMORY_LABEL(7, Log, "Log") \
    TARVO_MEMORY_LABEL(8, NewDelete, "NewDelete") \
    TARVO_MEMORY_LABEL(9, MallocFree, "MallocFree") \
    TARVO_MEMORY_LABEL(10, Thread, "Thread") \
    TARVO_MEMORY_LABEL(11, PVS, "PVS") \
    TARVO_MEMORY_LABEL(12, Manager, "Manager") \
    TARVO_MEMORY_LABEL(13, DynamicGeometry, "DynamicGeometry") \
    TARVO_MEMORY_LABEL(14, VertexData, "VertexData") \
    TARVO_MEMORY_LABEL(15, ImmediateGeometry, "ImmediateGeometry") \
    TARVO_MEMORY_LABEL(16, Geometry, "Geometry") \
    TARVO_MEMORY_LABEL(17, BatchedGeometry, "BatchedGeometry") \
    TARVO_MEMORY_LABEL(18, Particles, "Particles") \
    TARVO_MEMORY_LABEL(19, Texture, "Texture") \
    TARVO_MEMORY_LABEL(20, Shader, "Shader") \
    TARVO_MEMORY_LABEL(21, Material, "Material") \
    TARVO_MEMORY_LABEL(22, TextureCache, "TextureCache") \
    TARVO_MEMORY_LABEL(23, GfxDevice, "GfxDevice") \
    TARVO_MEMORY_LABEL(24, GfxThread, "GfxThread") \
    TARVO_MEMORY_LABEL(25, Animation, "Animation") \
    TARVO_MEMORY_LABEL(26, Audio, "Audio") \
    TARVO_MEMORY_LABEL(27, AudioData, "AudioData") \
    TARVO_MEMORY_LABEL(28, AudioProcessing, "AudioProcessing") \
    TARVO_MEMORY_LABEL(29, AudioTemp, "AudioTemp") \
    TARVO_MEMORY_LABEL(30, FMOD, "FMOD") \
    TARVO_MEMORY_LABEL(31, FMODStream, "FMODStream") \
    TARVO_MEMORY_LABEL(32, FMODSample, "FMODSample") \
    TARVO_MEMORY_LABEL(33, FMODExtraDSP, "FMODExtraDSP") \
    TARVO_MEMORY_LABEL(34, Font, "Font") \
    TARVO_MEMORY_LABEL(35, Physics, "Physics") \
    TARVO_MEMORY_LABEL(36, Physics2D, "Physics2D") \
    TARVO_MEMORY_LABEL(37, Serialization, "Serialization") \
    TARVO_MEMORY_LABEL(38, Input, "Input") \
    TARVO_MEMORY_LABEL(39, IO, "IO") \
    TARVO_MEMORY_LABEL(40, IO2, "IO2") \
    TARVO_MEMORY_LABEL(41, ThreadStack, "ThreadStack") \
    TARVO_MEMORY_LABEL(42, JobScheduler, "JobScheduler") \
    TARVO_MEMORY_LABEL(43, TextAsset, "TextAsset") \
    TARVO_MEMORY_LABEL(44, GarbageCollector, "GarbageCollector") \
    TARVO_MEMORY_LABEL(45, GLib, "GLib") \
    TARVO_MEMORY_LABEL(46, GLibImage, "GLibImage") \
    TARVO_MEMORY_LABEL(47, Mono, "Mono") \
    TARVO_MEMORY_LABEL(48, MonoCode, "MonoCode") \
    TARVO_MEMORY_LABEL(49, ScriptingNativeRuntime, "ScriptingNativeRuntime") \
    TARVO_MEMORY_LABEL(50, BaseObject, "BaseObject") \
    TARVO_MEMORY_LABEL(51, Resource, "Resource") \
    TARVO_MEMORY_LABEL(52, Renderer, "Renderer") \
    TARVO_MEMORY_LABEL(53, Transform, "Transform") \
    TARVO_MEMORY_LABEL(54, File, "File") \
    TARVO_MEMORY_LABEL(55, Network, "Network") \
    TARVO_MEMORY_LABEL(56, WebCam, "WebCam") \
    TARVO_MEMORY_LABEL(57, Profiler, "Profiler") \
    TARVO_MEMORY_LABEL(58, MemoryProfiler, "MemoryProfiler") \
    TARVO_MEMORY_LABEL(59, MemoryProfilerString, "MemoryProfilerString") \
    TARVO_MEMORY_LABEL(60, Culling, "Culling") \
    TARVO_MEMORY_LABEL(61, Skinning, "Skinning") \
    TARVO_MEMORY_LABEL(62, Terrain, "Terrain") \
    TARVO_MEMORY_LABEL(63, TerrainPhysics, "TerrainPhysics") \
    TARVO_MEMORY_LABEL(64, Shadow, "Shadow") \
    TARVO_MEMORY_LABEL(65, STL, "STL") \
    TARVO_MEMORY_LABEL(66, String, "String") \
    TARVO_MEMORY_LABEL(67, StaticString, "StaticString") \
    TARVO_MEMORY_LABEL(68, DynamicArray, "DynamicArray") \
    TARVO_MEMORY_LABEL(69, UTF16String, "UTF16String") \
    TARVO_MEMORY_LABEL(70, Utility, "Utility") \
    TARVO_MEMORY_LABEL(71, Curl, "Curl") \
    TARVO_MEMORY_LABEL(72, PoolAlloc, "PoolAlloc") \
    TARVO_MEMORY_LABEL(73, AI, "AI") \
    TARVO_MEMORY_LABEL(74, AssetServerCache, "AssetServerCache") \
    TARVO_MEMORY_LABEL(75, TypeTree, "TypeTree") \
    TARVO_MEMORY_LABEL(76, ScriptManager, "ScriptManager") \
    TARVO_MEMORY_LABEL(77, Substance, "Substance") \
    TARVO_MEMORY_LABEL(78, Sprites, "Sprites") \
    TARVO_MEMORY_LABEL(79, GI, "GI") \
    TARVO_MEMORY_LABEL(80, TarvoNet, "TarvoNet") \
    TARVO_MEMORY_LABEL(81, ClusterRenderer, "ClusterRenderer") \
    TARVO_MEMORY_LABEL(82, ClusterInput, "ClusterInput") \
    TARVO_MEMORY_LABEL(83, Director, "Director") \
    TARVO_MEMORY_LABEL(84, GPUMemory, "GPUMemory") \
    TARVO_MEMORY_LABEL(85, CloudService, "CloudService") \
    TARVO_MEMORY_LABEL(86, WebRequest, "WebRequest") \
    TARVO_MEMORY_LABEL(87, VR, "VR") \
    TARVO_MEMORY_LABEL(88, SceneManager, "SceneManager") \
    TARVO_MEMORY_LABEL(89, Video, "Video") \
    TARVO_MEMORY_LABEL(90, LazyScriptCache, "LazyScriptCache") \
    TARVO_MEMORY_LABEL(91, Speech, "Speech") \
    TARVO_MEMORY_LABEL(92, SceneLoad, "SceneLoad") \
    TARVO_MEMORY_LABEL(93, ManagedAttributeManager, "ManagedAttributeManager") \
    TARVO_MEMORY_LABEL(94, NativeArray, "NativeArray") \
    TARVO_MEMORY_LABEL(95, Camera, "Camera") \
    TARVO_MEMORY_LABEL(96, Test, "Test") \
    TARVO_MEMORY_LABEL(97, EditorGui, "EditorGui") \
    TARVO_MEMORY_LABEL(98, EditorUtility, "EditorUtility") \
    TARVO_MEMORY_LABEL(99, VersionControl, "VersionControl") \
    TARVO_MEMORY_LABEL(100, UndoBuffer, "UndoBuffer") \
    TARVO_MEMORY_LABEL(101, Undo, "Undo") \
    TARVO_MEMORY_LABEL(102, AssetDatabase, "AssetDatabase") \
    TARVO_MEMORY_LABEL(103, AssetUsage, "AssetUsage") \
    TARVO_MEMORY_LABEL(104, StreamingManager, "StreamingManager") \
    TARVO_MEMORY_LABEL(105, PreviewImage, "PreviewImage") \
    TARVO_MEMORY_LABEL(106, AssetImporter, "AssetImporter") \
    TARVO_MEMORY_LABEL(107, RestService, "RestService") \
    TARVO_MEMORY_LABEL(108, FBXImporter, "FBXImporter") \
    TARVO_MEMORY_LABEL(109, EditorGi, "EditorGi") \
    TARVO_MEMORY_LABEL(110, Yaml, "Yaml") \
    TARVO_MEMORY_LABEL(111, Reserved111, "")  /* reserved: no runtime code uses it */ \
    TARVO_MEMORY_LABEL(112, CADImporter, "CADImporter") \
    TARVO_MEMORY_LABEL(113, TarvoConnect, "TarvoConnect") \
    TARVO_MEMORY_LABEL(114, WebViewCallback, "WebViewCallback") \
    TARVO_MEMORY_LABEL(115, Collab, "Collab") \
    TARVO_MEMORY_LABEL(116, PSP2GXMBuffers, "PSP2GXMBuffers") \
    TARVO_MEMORY_LABEL(117, PSP2GXMVertexData, "PSP2GXMVertexData") \
    TARVO_MEMORY_LABEL(118, PS4ShaderUcode, "PS4ShaderUcode") \
    TARVO_MEMORY_LABEL(119, WinRTTLS, "WinRTTLS") \
    TARVO_MEMORY_LABEL(120, XboxOneGpuOnionMemory, "XboxOneGpuOnionMemory") \
    TARVO_MEMORY_LABEL(121, XboxOneGpuGarlicMemory, "XboxOneGpuGarlicMemory") \
    TARVO_MEMORY_LABEL(122, WiiUMP4, "WiiUMP4") \
    TARVO_MEMORY_LABEL(123, CafeOSDynLoad, "CafeOSDynLoad") \
    TARVO_MEMORY_LABEL(124, InvalidAlloc, "InvalidAlloc") \
    TARVO_MEMORY_LABEL(125, SketchUp, "SketchUp") \
    TARVO_MEMORY_LABEL(126, SpatialMapping, "SpatialMapping") \
    TARVO_MEMORY_LABEL(127, GestureRecognition, "GestureRecognition") \
    TARVO_MEMORY_LABEL(128, HolographicPersistence, "HolographicPersistence") \
    TARVO_MEMORY_LABEL(129, HolographicSharing, "HolographicSharing") \
    TARVO_MEMORY_LABEL(130, HolographicAnchors, "HolographicAnchors") \
    TARVO_MEMORY_LABEL(131, AssetReference, "AssetReference") \

// The fixed 32-bit type lets the enum hold ids that have no enumerator, such as custom label 200
// made by a cast. Being unscoped, a label also converts to the int32_t that GetMemoryLabelName
// takes without a cast. The empty line after the list belongs to its macro, because the last entry
// ends in a backslash: with that line removed, the line following it would be swallowed into the
// list.
enum MemoryLabel : int32_t
{
// Pastes the prefix onto an entry's second field, so the entry with id 5 and suffix Default
// becomes kMemDefault = 5; the printed text is ignored. The id is assigned explicitly, so moving
// an entry within the list leaves its value alone here but breaks its match with the name table.
#define TARVO_DECLARE_MEMORY_LABEL(id, name, text) kMem##name = id,
    // Each entry expands with its own trailing comma, which also separates the last label from the
    // count that follows. That count is written by hand and must stay the highest built-in id plus
    // one, now 131 + 1 = 132, since it sizes the name table and bounds the lookup.
    TARVO_MEMORY_LABEL_LIST(TARVO_DECLARE_MEMORY_LABEL)
#undef TARVO_DECLARE_MEMORY_LABEL
    kMemLabelCount = 132,
    // Equal to the built-in count, so the two ranges meet without a gap or an overlap. A new
    // built-in label means raising both numbers: if only the count went to 133, id 132 would
    // belong to both ranges and the lookup, which tests the built-in range first, would never call
    // it custom.
    kMemFirstCustomLabel = 132,
    // With 512 labels the last custom id is 132 + 512 - 1 = 643.
    kMemCustomLabelCount = 512,
    // An exclusive bound, 132 + 512 = 644, so a valid id is below it: the lookup gives "Custom"
    // for 643 and "Invalid" for 644. It is computed, so it follows a change to either number.
    kMemLabelLimit = kMemFirstCustomLabel + kMemCustomLabelCount
};

// Name of a built-in label as the memory report prints it, "Custom" for a
// custom label and "Invalid" for an id outside 0-643.
const char* GetMemoryLabelName(int32_t label);
