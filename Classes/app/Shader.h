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
    // The outline's "pixel_size" (one texel in texture coordinates) is set before each draw
    // from the texture drawn, so one cached program fits every node; made here, it has none
    // until its first draw.
    static engine::GLProgram* getShader(SHADER kind);
    // Makes the program of that kind the node's program (a sprite or a label). Building the
    // outline here starts its "pixel_size" at the node's texture (logged). Any other kind
    // value, or another kind of node, leaves the node unchanged.
    static void setShader(engine::Node* sprite, SHADER kind);
};

}  // namespace Ovantis
