// The game's two sprite effects as GL programs in the engine's shader cache: grayscale (the
// grey copies of the board squares) and a one-texel black outline around opaque shapes (the
// inventory's page label), plus a two-texture program with no user yet. Each is built once
// per run and then found by its cache name.
#pragma once

namespace engine {
class GLProgram;
class Node;
}  // namespace engine

namespace Ovantis {

class Shader {
public:
    enum SHADER { GRAYSCALE = 0, MULTITEXTURE = 1, OUTLINE = 2 };

    // The cached program of that kind, built and cached on first use; none for any other value.
    // The outline made here has no texel size set.
    static engine::GLProgram* getShader(SHADER kind);
    // Makes the program of that kind the node's program (a sprite or a label). Building the
    // outline here sets its "pixel_size" from the node's texture (logged), so the texel size
    // of the first texture stays with the cached program. Any other kind value, or another
    // kind of node, leaves the node unchanged.
    static void setShader(engine::Node* sprite, SHADER kind);
};

}  // namespace Ovantis
