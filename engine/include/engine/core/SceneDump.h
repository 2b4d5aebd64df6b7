// The scene as JSON: frame size, visible size and origin, content scale factor, the running
// scene's class name and its node tree (class name, tag, z, position, world bounding box, anchor,
// content size, scale, rotation, opacity, visibility, the class's own fields, children).
#pragma once

#include <string>

namespace engine {

class Node;

std::string dumpSceneJson();
std::string dumpNodeJson(const Node* node);

}  // namespace engine
