# Start-ups that cannot give a working game end with exit code 1 and an error line saying why,
# instead of running an empty scene that looks like success.
#   cmake -DGAME=<skytether> -DDATA=<folder> -DSCRATCH=<folder> -P refusals.cmake

function(expect_refused why expected)
  execute_process(COMMAND ${GAME} --headless --frames 30 --data-dir ${DATA} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 120)
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "${why}: exit code ${code}, expected 1\n${out}${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${why}: stderr lacks '${expected}':\n${err}")
  endif()
endfunction()

expect_refused("an unknown scene" "the scene 'NoSuchScene' does not exist" --scene NoSuchScene)

# An assets folder with everything but the game scene.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(COPY ${ASSETS}/ DESTINATION ${SCRATCH})
file(REMOVE ${SCRATCH}/scenes/Game.json)
expect_refused("a missing scenes/Game.json" "the scene 'Game', which does not exist" --assets ${SCRATCH})
file(REMOVE_RECURSE ${SCRATCH})
