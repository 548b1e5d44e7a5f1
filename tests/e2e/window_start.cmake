# The window app off-screen, three starts on one data folder: a cold start keeps its linked
# shaders, a warm start uses them without a word, and a damaged shader cache file is reported
# with a warning naming it, ignored and replaced while the game starts as usual. The warm start
# also marks its first frame, which the start-up bench reads as the first line of the output.
#   cmake -DGAME=<skytether> -DDATA=<folder> -P window_start.cmake

set(ENV{SDL_VIDEODRIVER} offscreen)
file(REMOVE_RECURSE ${DATA})

# One first frame of the window app, with any further flags; `out_err` gets stderr and
# `${out_err}_out` stdout. Fails unless it exits 0 having drawn.
function(start_window out_err)
  execute_process(COMMAND ${GAME} --frames 1 --fixed-frame --offline --data-dir ${DATA} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 120)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the window app exited with ${code}\n${out}${err}")
  endif()
  if(NOT err MATCHES "first frame drawn")
    message(FATAL_ERROR "no first frame:\n${err}")
  endif()
  set(${out_err} "${err}" PARENT_SCOPE)
  set(${out_err}_out "${out}" PARENT_SCOPE)
endfunction()

start_window(cold)
if(cold MATCHES "no OpenGL ES 3.0 context")
  message(STATUS "no GL context here; nothing to check")
  return()
endif()
file(GLOB programs ${DATA}/shader-cache/program-*.bin)
list(LENGTH programs count)
if(count LESS 2)
  message(FATAL_ERROR "a cold start kept ${count} programs in ${DATA}/shader-cache:\n${cold}")
endif()

start_window(warm --mark-first-frame)
if(warm MATCHES "shader cache|\\[warn|\\[error")
  message(FATAL_ERROR "a warm start complained:\n${warm}")
endif()
if(NOT warm_out MATCHES "^{\"firstFrame\":[0-9]+}\n")
  message(FATAL_ERROR "the first line out was not the first frame's mark:\n${warm_out}")
endif()

list(GET programs 0 damaged)
file(WRITE ${damaged} "not a program")
start_window(after)
string(FIND "${after}" "shader cache ${damaged}: not a program cache file" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the damaged ${damaged} was not reported:\n${after}")
endif()
file(READ ${damaged} head LIMIT 8 HEX)
if(NOT head STREQUAL "534b5950524f4731")  # "SKYPROG1"
  message(FATAL_ERROR "the damaged ${damaged} was not replaced (starts with ${head})")
endif()
