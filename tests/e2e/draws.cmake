# Plays every shipped level template once with the bot, headless, drawing each frame with no
# device (which batches and counts as the GLES device does), and fails when the busiest frame of
# any of them, world and interface together, takes more than LIMIT draw calls.
#   cmake -DGAME=<skytether> -DDATA=<folder> [-DASSETS=<assets folder>] [-DLIMIT=N] [-DSEED=S]
#         -P draws.cmake
if(NOT DEFINED ASSETS)
  get_filename_component(ASSETS ${CMAKE_CURRENT_LIST_DIR}/../../assets ABSOLUTE)
endif()
if(NOT DEFINED LIMIT)
  set(LIMIT 100)
endif()
if(NOT DEFINED SEED)
  set(SEED 1)
endif()

file(GLOB templates ${ASSETS}/prefabs/levels/*.json)
list(LENGTH templates count)
if(count EQUAL 0)
  message(FATAL_ERROR "no level templates under ${ASSETS}/prefabs/levels")
endif()
set(table "")
set(over "")
set(busiest 0)
foreach(path IN LISTS templates)
  get_filename_component(name ${path} NAME_WE)
  file(REMOVE_RECURSE ${DATA}/${name})
  file(MAKE_DIRECTORY ${DATA}/${name})
  execute_process(
    COMMAND ${GAME} --headless --draw-stats --autoplay --levels 1 --seed ${SEED} --online
            --level-template ${name} --assets ${ASSETS} --data-dir ${DATA}/${name}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 300)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "skytether exited with ${code} on ${name}:\n${out}\n${err}")
  endif()
  string(REGEX MATCH "\\{\"busiestDrawCalls\":([0-9]+)\\}" found "${out}")
  if(NOT found)
    message(FATAL_ERROR "no draw call figure for ${name}; it printed:\n${out}")
  endif()
  set(calls ${CMAKE_MATCH_1})
  string(APPEND table "  ${name}: ${calls}\n")
  if(calls GREATER busiest)
    set(busiest ${calls})
  endif()
  if(calls GREATER LIMIT)
    string(APPEND over " ${name} (${calls})")
  endif()
endforeach()
message(STATUS "busiest frame's draw calls per level (at most ${LIMIT}):\n${table}"
               "busiest of all: ${busiest}")
if(over)
  message(FATAL_ERROR "levels over ${LIMIT} draw calls in a frame:${over}")
endif()
