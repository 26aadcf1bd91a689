# The web build: the same library and the window's device layer compiled by emscripten into a
# page (build-web/index.html beside waterpark.js and waterpark.wasm). scripts/web.sh builds the
# libraries it links from Debian's source packages (scripts/web_deps.sh) and configures this.
set(WEB_DEPS "${CMAKE_BINARY_DIR}/../deps" CACHE PATH "the libraries built for the web (scripts/web_deps.sh)")
get_filename_component(WEB_DEPS "${WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${WEB_DEPS}/lib/libbullet.a")
  message(FATAL_ERROR "no web libraries in ${WEB_DEPS}: run scripts/web.sh (it builds them first)")
endif()
set(WEB_OUT "${CMAKE_BINARY_DIR}/.." CACHE PATH "where the page is written")
get_filename_component(WEB_OUT "${WEB_OUT}" ABSOLUTE)

# The header-only libraries, as Debian installs them, without the rest of /usr/include (its C
# library is not the one the page is built against).
set(HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${HOST_HEADERS}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "${HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

# Exceptions are the engine's way of keeping a failing behaviour from ending the frame.
add_compile_options(-fexceptions -Wno-unused-command-line-argument -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE WATERPARK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER WATERPARK_SOURCES EXCLUDE REGEX ".*/src/platform/http_module/.*")
# The machine's own network and its libcurl module give way to the browser's (src/platform/web/).
list(FILTER WATERPARK_SOURCES EXCLUDE REGEX ".*/src/platform/(live_network|live_transfers|run_folders)\\.cpp$")
add_library(waterpark_lib STATIC ${WATERPARK_SOURCES})
target_include_directories(waterpark_lib PUBLIC ${CMAKE_SOURCE_DIR}/src ${WEB_DEPS}/include)
target_include_directories(waterpark_lib SYSTEM PUBLIC ${HOST_HEADERS} ${WEB_DEPS}/include/bullet)
target_compile_definitions(waterpark_lib PRIVATE WATERPARK_LIVE_MODULE="")
target_link_libraries(waterpark_lib PUBLIC ${WEB_DEPS}/lib/libsqlite3.a ${WEB_DEPS}/lib/libpng.a
                      ${WEB_DEPS}/lib/libz.a ${WEB_DEPS}/lib/libbullet.a)

# The program's own code but its command line (app/program.cpp: the page is a program of its own,
# web/main.cpp).
include(${CMAKE_SOURCE_DIR}/cmake/app_library.cmake)
waterpark_app_library(".*/(main|program)\\.cpp$")

# The page: web/main.cpp with the window's device layer (the GL renderer, the screen's UI, the
# sound's output), on the libraries built for the web. SDL's emscripten back ends carry video,
# touch and Web Audio; the browser's forms of the platform's services are src/platform/web/.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB WEB_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.pre.js)
file(GLOB WEB_JS_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.lib.js)
# The window's device layer: every file of window/ but its main and its inspector.
file(GLOB WEB_DEVICE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/window/*.cpp)
list(FILTER WEB_DEVICE_SOURCES EXCLUDE REGEX ".*/window/(main|inspector_panel)\\.cpp$")
add_executable(waterpark_web ${CMAKE_SOURCE_DIR}/web/main.cpp ${WEB_DEVICE_SOURCES})
target_include_directories(waterpark_web PRIVATE ${CMAKE_SOURCE_DIR}/window ${WEB_DEPS}/include/SDL2
                           ${WEB_DEPS}/include/imgui)
target_compile_definitions(waterpark_web PRIVATE IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(waterpark_web PRIVATE waterpark_app ${WEB_DEPS}/lib/libimgui.a ${WEB_DEPS}/lib/libSDL2.a)
set(WEB_LINK -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=128MB -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_main,_waterpark_show,_waterpark_layout,_waterpark_stats,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency"
    --preload-file ${WEB_FONT}@${WEB_FONT})
foreach(js ${WEB_JS})
  list(APPEND WEB_LINK --pre-js ${js})
endforeach()
foreach(js ${WEB_JS_LIBRARIES})
  list(APPEND WEB_LINK --js-library ${js})
endforeach()
target_link_options(waterpark_web PRIVATE ${WEB_LINK})
set_target_properties(waterpark_web PROPERTIES OUTPUT_NAME waterpark SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} LINK_DEPENDS "${WEB_JS};${WEB_JS_LIBRARIES}")
add_custom_command(TARGET waterpark_web POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DOUT=${WEB_OUT} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html
                           -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
                   COMMENT "Writing the page")
set_property(TARGET waterpark_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
