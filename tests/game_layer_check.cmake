# game_layer_check.cmake -- fails when game code reaches past the platform's interface: the
# folders of the game may include platform/platform.h and, of the platform's other headers,
# only plain_text.h (pure text rules, shared with the settings reader); never SDL.
# Run by CTest as `cmake -DSRC=<src> -P game_layer_check.cmake`.
file(GLOB_RECURSE GAME_FILES
  ${SRC}/core/* ${SRC}/assets/* ${SRC}/round/* ${SRC}/replay/* ${SRC}/screens/*)
set(FOUND "")
foreach(f ${GAME_FILES})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](platform/|SDL)")
  foreach(line ${lines})
    if(NOT line MATCHES "platform/(platform|plain_text)\\.h")
      string(APPEND FOUND "\n  ${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(FOUND)
  message(FATAL_ERROR "game code includes the platform beyond platform/platform.h:${FOUND}")
endif()
