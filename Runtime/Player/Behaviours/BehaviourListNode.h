#pragma once
// The link by which a behaviour sits in an update manager's list. A behaviour
// holds one node per manager that drives it; managers never allocate or free
// nodes. A node in no list has both links null, and a destroyed node leaves
// its list on its own.
#include "Runtime/Core/Containers/IntrusiveList.h"

class Behaviour;

typedef IntrusiveListOwnedNode<Behaviour> BehaviourListNode;
// Newest first: appending at the end of the spoken order is push_front, and
// the removal-safe walk visits the oldest first.
typedef IntrusiveList<BehaviourListNode> BehaviourList;
