// Extra steps of the headless driver's scripts, registered by the layers above the engine
// (the host bridge adds `host NAME [ARG]`). A step gets the words after its name (a double-quoted
// word may hold spaces) and returns false with an error text to stop the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using ScriptStep = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

// Registering a name twice replaces the earlier step.
void registerScriptStep(const std::string& name, ScriptStep step);
// The step registered under `name`, or none.
const ScriptStep* findScriptStep(const std::string& name);

}  // namespace engine
