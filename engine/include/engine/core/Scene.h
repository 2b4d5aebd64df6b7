// A scene: the root of one screen. Placed by its corner, sized to the design resolution.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    ZV_CREATE_FUNC(Scene)
    bool init() override;
    const char* getClassName() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace engine
