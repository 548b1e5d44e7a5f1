#pragma once
// Collider shapes as nav-mesh geometry: the world triangles of an object's static colliders.

namespace sky {

class GameObject;
class NavGeometry;

// Appends the object's own static, solid colliders (not its children's). Triggers and colliders
// of moving bodies are skipped: they are not level geometry.
void AppendColliderGeometry(const GameObject& go, NavGeometry& out, bool walkable);

}  // namespace sky
