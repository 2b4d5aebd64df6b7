// The texture cache: one texture per picture file, found through the resolution search order
// and kept (retained) until removed, so every sprite of a sheet shares one texture.
#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture for a resource name or full path, loading it on first use. None (and a
    // log line) when the file is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    // The cached texture, or none when it was never loaded.
    Texture2D* getTextureForKey(const std::string& path) const;
    // Caches a texture made elsewhere under `key` (replaces what was there).
    void addTexture(Texture2D* texture, const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::map<std::string, Texture2D*> textures_;  // key: full path
};

}  // namespace engine
