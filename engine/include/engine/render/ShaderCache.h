// The shader cache: GL programs by name, built once per run. The standard programs are made
// on first use of the cache; the game adds its own (grayscale, outline) under fixed names.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GLProgram;

class ShaderCache {
public:
    // The standard programs, by number: the renderer takes one for every batch it starts, so it
    // looks them up by id (an array slot), never by name.
    enum class Standard { PositionTextureColor, PositionColor, PositionTextureA8Color, PositionTextureAlphaTest };
    static constexpr size_t kStandardCount = 4;

    static ShaderCache* getInstance();
    // The program cached under the standard program's name (none when none is).
    GLProgram* getStandardProgram(Standard id) const { return standard_[static_cast<size_t>(id)]; }

    // The program cached under `key`, or none. Takes any text without copying it: the renderer
    // looks up a standard program for every batch.
    GLProgram* getGLProgram(std::string_view key) const;
    // Caches (retains) `program` under `key`, replacing (releasing) what was there.
    void addGLProgram(GLProgram* program, const std::string& key);
    // Builds the standard programs again (after a context loss, or for a clean test).
    void reloadDefaultShaders();
    // Drops every program, the standard ones are rebuilt on next use.
    void purge();
    size_t getProgramCount() const { return programs_.size(); }

    // Releases what is cached when the program ends.
    ~ShaderCache();

private:
    ShaderCache() = default;
    void loadDefaultShadersIfNeeded() const;
    mutable std::map<std::string, GLProgram*, std::less<>> programs_;
    GLProgram* standard_[kStandardCount] = {};  // the programs of programs_ under the standard names
    mutable bool defaultsLoaded_ = false;
};

}  // namespace engine
