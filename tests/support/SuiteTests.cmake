# Run by ctest before the tests: one test for each suite that the test program lists, all of its tests in one process.
# Expects dungeon_suite_program, dungeon_suite_directory and dungeon_suite_labels.
execute_process(COMMAND "${dungeon_suite_program}" --gtest_list_tests
  WORKING_DIRECTORY "${dungeon_suite_directory}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
get_filename_component(dungeon_suite_name "${dungeon_suite_program}" NAME)
if(NOT status EQUAL 0)
  # A program that cannot list its tests is one failing test, not a silent gap.
  add_test("${dungeon_suite_name}.ListsItsTests" "${dungeon_suite_program}" --gtest_list_tests)
  return()
endif()
# The parameters' values printed after the tests' names may hold anything, list separators and brackets too.
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends its name with a dot; its tests' lines are indented.
  if(line MATCHES "^([^ ]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${dungeon_suite_program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${dungeon_suite_directory}")
    if(dungeon_suite_labels)
      set_tests_properties("${suite}" PROPERTIES LABELS "${dungeon_suite_labels}")
    endif()
  endif()
endforeach()
