# Helpers that keep every module's CMakeLists a few lines long.

set(SKY_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Floating point that gives the same bits natively and in wasm: no fused multiply-adds (wasm has
# none, so a native build for a CPU with them would round differently), and the maths functions
# of src/engine/maths always called, never folded or merged by the compiler (GCC and Clang fold
# constants with their own libraries and turn sin and cos of one angle into sincos).
set(SKY_PORTABLE_MATHS sin cos sincos tan asin acos atan atan2 exp exp2 log log2 log10 pow)
set(SKY_FLOAT_FLAGS -ffp-contract=off)
foreach(fn ${SKY_PORTABLE_MATHS})
  list(APPEND SKY_FLOAT_FLAGS -fno-builtin-${fn} -fno-builtin-${fn}f)
endforeach()
add_compile_options(${SKY_FLOAT_FLAGS})

# sky_module(NAME DIRS dir... DEPS target...): a static library of every .cpp in the given
# folders (relative to src/engine), with src/ on the include path.
function(sky_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)  # a module whose first source is still being written
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${SKY_WARNINGS})
  target_compile_definitions(${name} PUBLIC SKY_ASSETS_DIR="${SKY_ASSETS_DIR}")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# sky_test(NAME [USES_GL] DEPS target...): one GoogleTest executable of every .cpp in the calling
# folder. USES_GL: the test loads the system's GL stack, whose own leaks the leak checker of the
# asan preset must not report.
function(sky_test name)
  cmake_parse_arguments(T "USES_GL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder whose first test is still being written
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${SKY_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Small files that reproduce a fault, kept in tests/fixtures/.
  target_compile_definitions(${name} PRIVATE SKY_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # A scratch folder of its own: ctest runs executables side by side, and fixtures of different
  # executables clear and refill folders of the same name.
  set(env "SKY_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp/${name}")
  if(T_USES_GL)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(sky_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
