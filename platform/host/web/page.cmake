# The page: the same program linked for the browser, with the resources the page needs packed
# into zolvara.data: one picture set (1024: every screen a browser shows is taller than the
# small set's limit), the sounds, data and texts, the build settings with the example secrets
# only (a page's data can be read by anyone who loads it, so a real secret never goes in),
# the fallback fonts for Latin and Thai and Thai's line-break dictionary, at the paths the
# engine looks for them. The page's shell (index.html, page.js) is copied beside it.
set(ZV_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
add_executable(zolvara_page "${CMAKE_SOURCE_DIR}/main/zolvara.cpp")
set_target_properties(zolvara_page PROPERTIES OUTPUT_NAME zolvara RUNTIME_OUTPUT_DIRECTORY "${ZV_PAGE_DIR}")
target_link_libraries(zolvara_page PRIVATE zv_game zv_engine zv_warnings)
target_compile_definitions(zolvara_page PRIVATE ZV_DEFAULT_RESOURCES="/Resources")
add_dependencies(zolvara_page assets)

set(ZV_PAGE_FILES
  "${CMAKE_BINARY_DIR}/Resources@/Resources"
  "${ZV_BUILD_SETTINGS_FILE}@${ZV_BUILD_SETTINGS_FILE}")
get_filename_component(_zv_settings_dir "${ZV_BUILD_SETTINGS_FILE}" DIRECTORY)
list(APPEND ZV_PAGE_FILES "${_zv_settings_dir}/build_secrets.example.json@${_zv_settings_dir}/build_secrets.example.json"
  "${CMAKE_SOURCE_DIR}/platform/host/desktop/host_settings.json@${CMAKE_SOURCE_DIR}/platform/host/desktop/host_settings.json")
foreach(font dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSansMono-Bold.ttf
             noto/NotoSansThai-Regular.ttf noto/NotoSansThai-Bold.ttf)
  list(APPEND ZV_PAGE_FILES "/usr/share/fonts/truetype/${font}@/usr/share/fonts/truetype/${font}")
endforeach()
list(APPEND ZV_PAGE_FILES "/usr/share/libthai/thbrk.tri@/usr/share/libthai/thbrk.tri")
set(ZV_PAGE_PRELOAD)
foreach(entry ${ZV_PAGE_FILES})
  list(APPEND ZV_PAGE_PRELOAD "SHELL:--preload-file ${entry}")
endforeach()

target_link_options(zolvara_page PRIVATE ${ZV_WEB_COMMON_LINK} -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sMAX_WEBGL_VERSION=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/store.js"
  "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/Resources/512"
  ${ZV_PAGE_PRELOAD})
# Relinked when the resources or the store script change.
set_property(TARGET zolvara_page APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/assets.stamp"
  "${CMAKE_CURRENT_LIST_DIR}/store.js")

file(GLOB ZV_PAGE_SHELL CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/shell/*")
add_custom_command(TARGET zolvara_page POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy ${ZV_PAGE_SHELL} "${ZV_PAGE_DIR}/"
  VERBATIM)
