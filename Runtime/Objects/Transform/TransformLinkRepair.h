#pragma once
// The one repair of a parent link that closes a cycle, shared by the
// hierarchy build and the consistency check after loading.
class Transform;

// Clears the transform's m_Father, drops its entries from that father's
// children and logs the cut with the transform's instance ID.
void CutParentLink(Transform& transform);
