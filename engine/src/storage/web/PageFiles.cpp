// Writing the page's data directory back to IndexedDB: the page's store script does it
// (Module.zvPersist); without one (Node's headless driver, on the machine's own files) there is
// nothing to do.
#include "storage/web/PageFiles.h"

#include <emscripten.h>

namespace {

EM_JS(void, zv_persist_page_files, (), {
    if (Module.zvPersist) Module.zvPersist();
})

}  // namespace

namespace engine {

void persistPageFiles(const std::string&) { zv_persist_page_files(); }

}  // namespace engine
