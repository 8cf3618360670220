#pragma once
// The stored form of the controller constant: "m_ControllerSize" ("unsigned
// int") then "m_Controller" ("ControllerConstant", in place), for every
// kind but reference remapping (the blob holds no references). Storage
// comes from the allocator the caller sets as the transfer's user data
// (allocator itself, or one that hands its requests on); the reservation
// goes to allocator. Reading and writing first create the constant when there is none:
// a read reserves the stored size when it is believable for the data left
// (at most four times the bytes left plus 256 KiB), the writer gives every
// null pointer it meets a default record. The type tree walks local
// default records.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"

template<class TransferFunction>
void TransferControllerConstantBlob(motus::ControllerConstant*& constant, uint32_t& controllerSize, motus::memory::ChainedAllocator& allocator,
    TransferFunction& transfer);
