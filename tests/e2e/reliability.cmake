# Reliability of whole game processes: a recorded run replayed, two copies on one data folder,
# damaged content and special files, honest exits.
#   cmake -DGAME=<skytether> -DWORK=<scratch folder> -DASSETS=<assets> -DCASE=<case> -P reliability.cmake
# CASE: replay | one_per_folder | truncated_template | special_files | honest_exits
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the game with ARGN; sets out, err and code in the caller.
macro(run)
  execute_process(COMMAND ${GAME} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE code TIMEOUT 300)
endmacro()

function(expect_code expected what)
  if(NOT code EQUAL ${expected})
    message(FATAL_ERROR "${what}: exit code ${code}, expected ${expected}\n${out}\n${err}")
  endif()
endfunction()

function(expect_err needle what)
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: stderr lacks '${needle}':\n${err}")
  endif()
endfunction()

if(CASE STREQUAL "replay")
  # A bot run of 3 levels recorded on a folder that already holds progress (two levels played),
  # replayed headless without the bot: the same attempt lines, byte for byte.
  run(--headless --autoplay --levels 2 --seed 3 --online --data-dir ${WORK}/data)
  expect_code(0 "the run before the recording")
  run(--headless --autoplay --levels 3 --seed 4 --online --data-dir ${WORK}/data
      --record ${WORK}/run.skyrec)
  expect_code(0 "the recorded run")
  set(recorded "${out}")
  run(--replay ${WORK}/run.skyrec)
  expect_code(0 "the replay")
  if(NOT out STREQUAL recorded OR recorded STREQUAL "")
    message(FATAL_ERROR "the replay differs from the recorded run:\n${recorded}\n---\n${out}")
  endif()
  string(FIND "${recorded}" "\"level\":3," at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the recording did not start from the saved progress:\n${recorded}")
  endif()
  # A recording that is not one is refused with its reason.
  file(WRITE ${WORK}/bad.skyrec "skytether-recording 1\nt x\n")
  run(--replay ${WORK}/bad.skyrec)
  expect_code(2 "a damaged recording")
  expect_err("bad.skyrec:2: cannot read 't x'" "a damaged recording")
elseif(CASE STREQUAL "one_per_folder")
  # The second copy on a folder in use says so and exits 1; the first plays on untouched; once
  # the first is killed the folder is free again.
  file(MAKE_DIRECTORY ${WORK}/data)
  execute_process(COMMAND sh -c
    "${GAME} --headless --autoplay --levels 100 --seed 1 --online --data-dir ${WORK}/data >/dev/null 2>&1 & echo $! > ${WORK}/pid; \
     i=0; while [ ! -s ${WORK}/data/prefs.json ] && [ $i -lt 300 ]; do sleep 0.05; i=$((i+1)); done"
    RESULT_VARIABLE started)
  file(READ ${WORK}/pid first)
  string(STRIP "${first}" first)
  run(--headless --frames 30 --data-dir ${WORK}/data)
  set(second_code ${code})
  set(second_err "${err}")
  execute_process(COMMAND kill -9 ${first})
  execute_process(COMMAND sh -c "while kill -0 ${first} 2>/dev/null; do sleep 0.05; done")
  set(code ${second_code})
  set(err "${second_err}")
  expect_code(1 "a second copy on the folder")
  expect_err("another copy of the game is using the data folder" "a second copy on the folder")
  run(--headless --frames 30 --data-dir ${WORK}/data)
  expect_code(0 "a start after the first copy was killed")
elseif(CASE STREQUAL "truncated_template")
  # The saved level's template cut off mid-file: one error line names it and another normal
  # level is played, on every start.
  file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
  file(READ ${WORK}/assets/prefabs/levels/level_01.json text LIMIT 300)
  file(WRITE ${WORK}/assets/prefabs/levels/level_01.json "${text}")
  foreach(start 1 2)
    run(--headless --autoplay --levels 1 --seed 1 --online --data-dir ${WORK}/data
        --assets ${WORK}/assets --level-template level_01)
    expect_code(0 "start ${start} on a truncated level template")
    expect_err("the level template \"level_01\" is damaged (see above); playing \"level_02\" instead"
               "start ${start}")
    string(FIND "${out}" "\"template\":\"level_02\"" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "start ${start}: no attempt on the fallback level:\n${out}")
    endif()
  endforeach()
elseif(CASE STREQUAL "special_files")
  # A FIFO in place of each file the game reads at start: reported by name, never waited on.
  foreach(name prefs.json guns.data)
    file(MAKE_DIRECTORY ${WORK}/${name})
    execute_process(COMMAND mkfifo ${WORK}/${name}/${name})
    run(--headless --autoplay --levels 1 --seed 1 --online --data-dir ${WORK}/${name})
    expect_code(0 "a FIFO as ${name}")
    expect_err("${name}: not a regular file (a FIFO)" "a FIFO as ${name}")
  endforeach()
elseif(CASE STREQUAL "honest_exits")
  # Past the range: a clear error and exit 2, before anything runs.
  run(--headless --levels 149131 --data-dir ${WORK}/data)
  expect_code(2 "--levels 149131")
  expect_err("--levels takes a whole number from 1 to 100000" "--levels 149131")
  # An attempt run on a scene where no attempt can start (no game in it): an error line and
  # exit 1 once 120 s have passed with no attempt, not exit 0 at the frame limit.
  run(--headless --levels 1 --scene Playground --data-dir ${WORK}/data)
  expect_code(1 "an attempt run that cannot start an attempt")
  expect_err("no level attempt started in 120 s" "an attempt run that cannot start an attempt")
  # A data folder that is a file: said once at start, and the run exits 1 at the end.
  file(WRITE ${WORK}/a-file "x")
  run(--headless --autoplay --levels 1 --seed 1 --online --data-dir ${WORK}/a-file)
  expect_code(1 "a data folder that is a file")
  expect_err("progress will not be saved: ${WORK}/a-file is not a folder" "a file as the folder")
  expect_err("progress was not saved" "a file as the folder")
else()
  message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
