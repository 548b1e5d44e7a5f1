# Runs the game headless from fresh preferences and checks its attempt lines.
#   cmake -DGAME=<skytether> -DDATA=<folder> -DCHECK=<all_levels|idle_loses|same_twice>
#         [-DLEVELS=N] [-DSEED=S] -P attempts.cmake
if(NOT DEFINED SEED)
  set(SEED 7)
endif()
if(NOT DEFINED LEVELS)
  set(LEVELS 8)
endif()

# One run from an empty data folder; `out` gets the attempt lines.
function(play out bot)
  file(REMOVE_RECURSE ${DATA})
  file(MAKE_DIRECTORY ${DATA})
  execute_process(
    COMMAND ${GAME} --headless --autoplay --bot ${bot} --levels ${LEVELS} --seed ${SEED}
            --data-dir ${DATA}
    OUTPUT_VARIABLE lines
    RESULT_VARIABLE code
    TIMEOUT 1500)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "skytether exited with ${code}; it printed:\n${lines}")
  endif()
  message(STATUS "attempts:\n${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "all_levels")
  # Fresh preferences play the normal templates in order; the bot must win each one first time.
  play(lines play)
  string(REGEX MATCHALL "[^\n]+" attempts "${lines}")
  list(LENGTH attempts count)
  if(NOT count EQUAL LEVELS)
    message(FATAL_ERROR "expected ${LEVELS} attempt lines, got ${count}")
  endif()
  set(level 1)
  foreach(line IN LISTS attempts)
    string(JSON template GET "${line}" template)
    string(JSON result GET "${line}" result)
    string(JSON number GET "${line}" level)
    if(level LESS 10)
      set(expected "level_0${level}")
    else()
      set(expected "level_${level}")
    endif()
    if(NOT template STREQUAL expected OR NOT result STREQUAL "completed" OR
       NOT number EQUAL level)
      message(FATAL_ERROR "attempt ${level} should complete ${expected}: ${line}")
    endif()
    math(EXPR level "${level} + 1")
  endforeach()
elseif(CHECK STREQUAL "idle_loses")
  # A player who never fights: the enemies of the first level reach the player within 30 s.
  set(LEVELS 1)
  play(lines idle)
  string(STRIP "${lines}" line)
  string(JSON result GET "${line}" result)
  string(JSON frames GET "${line}" frames)
  if(NOT result STREQUAL "gameover" OR frames GREATER 1800)
    message(FATAL_ERROR "the first level should be lost within 1800 frames: ${line}")
  endif()
elseif(CHECK STREQUAL "same_twice")
  # The seed fixes every draw and the frame step is fixed: two runs print the same lines.
  play(first play)
  play(second play)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs with seed ${SEED} differ:\n${first}\n---\n${second}")
  endif()
  if(first STREQUAL "")
    message(FATAL_ERROR "no attempt lines")
  endif()
else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
