#pragma once
// Interfaces of modules this system does not have: terrain, occlusion
// culling and VR devices. Their getters answer null (a VR device only when
// one is installed, see VRDevice.h) and callers skip the work.
class ITerrainManager;
class IOcclusionCulling;
class IVRDevice;

ITerrainManager* GetITerrainManager();
IOcclusionCulling* GetIOcclusionCulling();
IVRDevice* GetIVRDevice();
