// In a page the data directory is a copy in memory of what the browser keeps in IndexedDB:
// making a directory's changes durable means writing that copy back. Internal to storage.
#pragma once

#include <string>

namespace engine {

// Starts writing the page's data directory back to the browser's store (returns at once).
void persistPageFiles(const std::string& directory);

}  // namespace engine
