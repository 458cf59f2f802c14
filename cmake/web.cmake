# web.cmake -- the game compiled to WebAssembly (configured with emcmake by `make web`):
#   page/  the phone's page: index.html, the game, its data package, manifest, service worker
#   node/  the headless runner for node, to check the browser's build against the desktop's
#
# SNAKE_WEB_LIBS is the prefix of SDL2 and its libraries built for the web
# (scripts/build-web-libs); SNAKE_ASSETS the desktop build's generated art and sound.
set(SNAKE_WEB_LIBS "" CACHE PATH "SDL2 and its libraries built for the web")
set(SNAKE_ASSETS "" CACHE PATH "The generated art and sound")
set(SNAKE_NODE_MODULES "" CACHE PATH "Where puppeteer-core is installed (for the page's tests)")
set(SNAKE_PYTHON /usr/bin/python3 CACHE FILEPATH "Debian's python, with fontTools and PIL")
# Debian's emscripten runs node's acorn from Debian's module folder when it links.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
if(NOT EXISTS "${SNAKE_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${SNAKE_ASSETS}/manifest.json")
  message(FATAL_ERROR "web build: give -DSNAKE_WEB_LIBS=<prefix> and -DSNAKE_ASSETS=<assets> (make web does)")
endif()

# The header-only libraries come from Debian's packages; the rest of /usr/include is the
# desktop's and must stay out of sight.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(header nlohmann CLI SimpleIni.h)
  file(CREATE_LINK /usr/include/${header} ${WEB_HEADERS}/${header} SYMBOLIC)
endforeach()

# Libraries by full path: emcc reads -lSDL2 and its kin as its own ports, which Debian's
# emscripten cannot fetch.
set(L ${SNAKE_WEB_LIBS}/lib)
set(WEB_SDL_LIBS ${L}/libSDL2_ttf.a ${L}/libharfbuzz.a ${L}/libfreetype.a ${L}/libSDL2_image.a
  ${L}/libpng16.a ${L}/libz.a ${L}/libSDL2_mixer.a ${L}/libSDL2.a)

# A throw must reach its catch (the command line's error handling): exceptions on.
add_compile_options(-fexceptions)
# SDL's audio and its callbacks call these helpers of emscripten's (named in a file: a '$'
# would not survive the shell).
file(WRITE ${CMAKE_BINARY_DIR}/sdl-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-helpers.json)

file(GLOB GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/assets/*.cpp src/round/*.cpp src/replay/*.cpp src/screens/*.cpp)
add_library(snake_game STATIC ${GAME_SOURCES})
target_include_directories(snake_game PUBLIC src)
target_include_directories(snake_game SYSTEM PUBLIC ${WEB_HEADERS})

# No fontconfig here: the text faces are the ones the build finds for Korean and Japanese.
foreach(face KOREAN:ko:KR JAPANESE:ja:JP)
  string(REPLACE ":" ";" face "${face}")
  list(GET face 0 name)
  list(GET face 1 lang)
  list(GET face 2 region)
  execute_process(COMMAND fc-match -f "%{file}|%{index}" "Noto Sans CJK ${region}:lang=${lang}"
    OUTPUT_VARIABLE found)
  string(REPLACE "|" ";" found "${found}")
  list(GET found 0 ${name}_FACE)
  list(GET found 1 ${name}_INDEX)
endforeach()
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/drawing_loaded\\.cpp$")  # the drawing half is linked in
add_library(snake_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(snake_platform SYSTEM PUBLIC ${WEB_HEADERS})
target_include_directories(snake_platform PUBLIC src
  PRIVATE ${SNAKE_WEB_LIBS}/include/SDL2 ${SNAKE_WEB_LIBS}/include)
target_compile_definitions(snake_platform PRIVATE
  SNAKE_KOREAN_FACE="${KOREAN_FACE}" SNAKE_KOREAN_INDEX=${KOREAN_INDEX}
  SNAKE_JAPANESE_FACE="${JAPANESE_FACE}" SNAKE_JAPANESE_INDEX=${JAPANESE_INDEX})

# The headless runner under node, reading and writing the machine's own files.
add_executable(snake_node src/main.cpp)
target_link_libraries(snake_node PRIVATE snake_game snake_platform ${WEB_SDL_LIBS})
target_include_directories(snake_node SYSTEM PRIVATE ${WEB_HEADERS})
set_target_properties(snake_node PROPERTIES OUTPUT_NAME snake RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
target_link_options(snake_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page's data package: the art and sound as the page needs them, the fonts cut to the
# game's texts, and the settings that name those fonts.
set(PACKAGE ${CMAKE_BINARY_DIR}/package)
set(PAGE ${CMAKE_BINARY_DIR}/page)
file(GLOB_RECURSE GAME_TEXT_SOURCES CONFIGURE_DEPENDS src/*.cpp src/*.h)
add_custom_command(
  OUTPUT ${PACKAGE}/assets/manifest.json
  COMMAND ${SNAKE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/pack_assets.py ${SNAKE_ASSETS} ${PACKAGE}/assets
  COMMAND ${SNAKE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/cut_fonts.py ${PACKAGE}/assets/fonts
          ${PROJECT_SOURCE_DIR}/src
  DEPENDS ${SNAKE_ASSETS}/manifest.json ${GAME_TEXT_SOURCES}
          tools/web/pack_assets.py tools/web/cut_fonts.py
  COMMENT "Packing the art, sound and fonts for the page")
add_custom_target(web_package DEPENDS ${PACKAGE}/assets/manifest.json)

add_executable(snake_page src/main.cpp)
target_link_libraries(snake_page PRIVATE snake_game snake_platform ${WEB_SDL_LIBS})
target_include_directories(snake_page SYSTEM PRIVATE ${WEB_HEADERS})
set_target_properties(snake_page PROPERTIES OUTPUT_NAME snake RUNTIME_OUTPUT_DIRECTORY ${PAGE}
  LINK_DEPENDS "${PACKAGE}/assets/manifest.json;${PROJECT_SOURCE_DIR}/tools/web/page.js")
add_dependencies(snake_page web_package)
target_link_options(snake_page PRIVATE -sENVIRONMENT=web
  # The game asks its questions in the middle of a frame and waits for the answer, drawn in
  # the canvas like the window's boxes: the frame is suspended while the page runs on.
  -sASYNCIFY
  -lidbfs.js "--preload-file=${PACKAGE}/assets@/assets"
  "--pre-js=${PROJECT_SOURCE_DIR}/tools/web/page.js"
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString]")

# The page itself: the shell, the manifest and icons, the service worker that keeps it all
# for offline play.
add_custom_command(
  OUTPUT ${PAGE}/index.html ${PAGE}/sw.js ${PAGE}/manifest.webmanifest
  COMMAND ${SNAKE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/make_page.py ${PROJECT_SOURCE_DIR}/tools/web
          ${SNAKE_ASSETS} ${PAGE}
  DEPENDS snake_page tools/web/make_page.py tools/web/index.html tools/web/sw.js
  COMMENT "Writing the page, its manifest and its service worker")
add_custom_target(web_page ALL DEPENDS ${PAGE}/index.html)
