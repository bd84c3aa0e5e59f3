# One CTest test per GoogleTest suite instead of one per test case.
#
# A test program that opens a window before its first test (the game's
# in-process tests start the whole program on a real window and GL context)
# pays for that start in every process: a quarter of a second of a core in
# the plain build and more than half a second in the sanitizer build, for
# loading the software renderer and making its context. Run one process per
# case, the game's in-process tests spent more time starting than testing;
# one process per suite starts a few dozen times instead of a few hundred,
# and the suites still run side by side under ctest -j.
#
#   zorbel_add_test_suites(<target> [PROPERTIES <name> <value>...])
#
# makes, when ctest runs, a test named "<Suite>.*" for every suite that
# `<target> --gtest_list_tests` lists, which runs the program with
# --gtest_filter=<Suite>.* in the target's build folder, with the given test
# properties. A filter on names (ctest -R/-E) sees the suite's name, so a
# pattern such as "^Suite\." keeps matching. A case is still run on its own
# with the program itself: <program> --gtest_filter=<Suite>.<Case>.
#
# The list is made again whenever the program is newer than it (a rebuild
# that adds or removes a suite). The part of this file below the function
# is that step: ctest includes it, through the file the function writes,
# with ZORBEL_SUITES_EXE set.

if(NOT DEFINED ZORBEL_SUITES_EXE)
  set(ZORBEL_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

  function(zorbel_add_test_suites target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(ZORBEL_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(ZORBEL_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ZORBEL_SUITES_LIST [==[${base}_tests.cmake]==])
set(ZORBEL_SUITES_PROPERTIES [==[${arg_PROPERTIES}]==])
include([==[${ZORBEL_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
  endfunction()
  return()
endif()

# At ctest time.
if(NOT EXISTS "${ZORBEL_SUITES_EXE}")
  get_filename_component(missing "${ZORBEL_SUITES_EXE}" NAME)
  add_test("${missing}_NOT_BUILT" "${missing}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${ZORBEL_SUITES_LIST}" OR
   NOT "${ZORBEL_SUITES_LIST}" IS_NEWER_THAN "${ZORBEL_SUITES_EXE}" OR
   NOT "${ZORBEL_SUITES_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${ZORBEL_SUITES_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${ZORBEL_SUITES_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ZORBEL_SUITES_EXE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  # A suite's line starts in the first column and its name ends with a dot
  # ("Menu.", "Shapes/LanguagesAtShapes.", "Typed/0.  # TypeParam = int");
  # its cases follow, indented. Other lines (gtest_main's greeting) have no
  # such name. A case under a line that is not read as a suite would never
  # run: the listing is refused instead.
  string(REPLACE "\n" ";" lines "${listing}")
  set(props "")
  foreach(word IN LISTS ZORBEL_SUITES_PROPERTIES)
    string(APPEND props " [==[${word}]==]")
  endforeach()
  set(script "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*\\.)( |$)")
      set(suite "${CMAKE_MATCH_1}*")
      string(APPEND script "add_test([==[${suite}]==] [==[${ZORBEL_SUITES_EXE}]==] [==[--gtest_filter=${suite}]==])\n")
      string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ZORBEL_SUITES_DIR}]==]${props})\n")
    elseif(line MATCHES "^  [^ ]")
      if(suite STREQUAL "")
        message(FATAL_ERROR "${ZORBEL_SUITES_EXE}: a case outside any suite read:\n${listing}")
      endif()
    elseif(NOT line STREQUAL "")
      set(suite "")
    endif()
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${ZORBEL_SUITES_EXE} lists no test suite:\n${listing}")
  endif()
  file(WRITE "${ZORBEL_SUITES_LIST}" "${script}")
endif()
include("${ZORBEL_SUITES_LIST}")
