# How test programs and benchmarks are declared (one call each):
#   lumarind_add_test(NAME name SOURCES ... LIBS ... [SLOW])
#       a GoogleTest program whose tests CTest discovers and runs
#   lumarind_add_bench(NAME name SOURCES ... LIBS ...)
#       a Google Benchmark program, built and run by `make bench` only
# CTest labels: every test carries the name of its folder under tests/ (platform, toolbox, host,
# ui, ...) and `fast` or `slow` (SLOW: the program takes more than a few seconds), so that
# `ctest -L fast` or `ctest -L host` runs part of the suite; a GoogleTest program's tests also
# carry the program's name (`ctest -L '^host_tests$'`).
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Test code is compiled at -Og in a release tree: its cost is the compile, not the run (-O1 takes
# some 20 % more compiler time, -O3 more again, for no test that runs faster). In a sanitized tree
# it is compiled without optimisation, with line tables only (what a sanitizer's report shows) and
# without the fuzz tree's coverage probes: instrumenting optimised code is what makes a sanitized
# compile slow (a unit of tank tests took 75 s of CPU at -O2 against 19 s), while a sanitized test
# spends its time in the code under test, and every access of the test code is checked all the
# same. The code under test keeps the tree's flags; tests/CMakeLists.txt applies this to everything
# below it, benchmarks excepted.
if(LUMARIND_SANITIZE)
  set(LUMARIND_TEST_COMPILE_OPTIONS -O0)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND LUMARIND_TEST_COMPILE_OPTIONS -gline-tables-only)
  else()
    list(APPEND LUMARIND_TEST_COMPILE_OPTIONS -g1)
  endif()
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=fuzzer-no-link")
    list(APPEND LUMARIND_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
  endif()
else()
  set(LUMARIND_TEST_COMPILE_OPTIONS $<$<CONFIG:Release>:-Og>)
endif()

# The label of a test in the current folder: tests/<folder>/... -> <folder>.
function(lumarind_test_folder_label out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Tests known to run long, with about their seconds on a busy machine (their files on a memory file
# system, as `make test` runs them). CTest starts the costliest first, so that on a fresh clone,
# which has no timings of its own yet, none of them is started last and holds up the end of the
# run; later runs go by CTest's own timings (Testing/Temporary/CTestCostData.txt).
set(LUMARIND_TEST_COSTS
  Faults.EveryWriteKilledOrFailed/moves=80
  Faults.EveryWriteKilledOrFailed/tank=50
  Faults.EveryWriteKilledOrFailed/decor=47
  Faults.EveryWriteKilledOrFailed/old-format=38
  content_contact_sheet=39
  GeneratorFaultTest.GeneratedFilesAreTheSameBytesOnEveryRun=35
  ItemExportFault.AnExportRunningOutOfMemoryAtAnyAllocation_KeepsTheHeaderNamesInTheLedger=31
  SampleTank.EverySpeciesPlantsAndDecor=24
  ToolFaults.KilledOrOutOfSpace_LeaveFilesWholeAndNoStrays/spawn-generation=22
  ToolFaults.KilledOrOutOfSpace_LeaveFilesWholeAndNoStrays/upgrade=20
  GeneratorFaultTest.FaultsAreNamedAndNoFileIsLeftHalfWritten=17
  ItemExportFault.TankAndItemFileBothFailingAfterTheCommit_LeaveTheFishInOnePlaceAfterARetry=16
  StockedTankMonth.Kept_WithAnArowana_ItEatsTheFishSmallEnoughForIt=13
  LoadQuestions.AnAllocationFailingAnywhereInALoad_LeavesTheNextLoadWhole=13
  ItemExportFault.ALaidClutchThatStaysHome_KeepsItsNewerStateForTheNextWriteBack=13
  StockedTankMonth.Kept_TheWaterSuitsEverySpeciesAllMonthAndTheFishThrive=13
  Runs/ItemImportMutationShard.MutatedItems_AreRefusedOrImportedSafely/1=11
  ItemExportFault.AnExportWhoseLedgerWriteFailedOnce_IsInTheLedgerAfterTheNextOpening=10
  ui_start_up_test=10
  ui_equipment_real_engine_test=9
  StockedTankMonth.Neglected_AmmoniaAndNitricAcidRiseAndTheFishWeaken=8
  ui_info_dialogs_real_test=8)
# The same table for the test lists that CTest reads (tests discovered from the programs).
set(costs_script "")
foreach(entry IN LISTS LUMARIND_TEST_COSTS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 test)
  list(GET entry 1 cost)
  string(APPEND costs_script "set(\"lumarind_cost_${test}\" ${cost})\n")
endforeach()
set(LUMARIND_TEST_COSTS_SCRIPT ${CMAKE_BINARY_DIR}/tests/lumarind_test_costs.cmake)
file(CONFIGURE OUTPUT ${LUMARIND_TEST_COSTS_SCRIPT} CONTENT "${costs_script}")

# The cost of a test from the table, 0 when it is not listed.
function(lumarind_test_cost out name)
  set(cost 0)
  foreach(entry IN LISTS LUMARIND_TEST_COSTS)
    if(entry MATCHES "^(.*)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set(cost ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

function(lumarind_add_test)
  cmake_parse_arguments(T "SLOW" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(LUMARIND_UNITY_TESTS)
    lumarind_unity_build(${T_NAME} FOLLOW "tests/")
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  lumarind_test_folder_label(folder)
  set(speed fast)
  if(T_SLOW)
    set(speed slow)
  endif()
  # No test reaches the desktop's session bus: a Save As left unanswered must never show a
  # real dialog.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LUMARIND_SYSTEM_ROOT=${CMAKE_BINARY_DIR}/test-system-root"
                                  ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=set:disabled:")
  # The labels and the costs go on every discovered test once CTest has read the list of them (a
  # list cannot pass through the discovery's PROPERTIES).
  set(labels "${folder};${speed};${T_NAME}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake @ONLY CONTENT
       "include(\"@LUMARIND_TEST_COSTS_SCRIPT@\")
foreach(test IN LISTS @T_NAME@_TESTS)
  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"@labels@\")
  if(DEFINED \"lumarind_cost_\${test}\")
    set_tests_properties(\"\${test}\" PROPERTIES COST \"\${lumarind_cost_\${test}}\")
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
endfunction()

# lumarind_add_test_library(NAME name SOURCES ... LIBS ...): fixtures that several test programs
# share, compiled once.
function(lumarind_add_test_library)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${T_NAME} STATIC ${T_SOURCES})
  target_link_libraries(${T_NAME} PUBLIC ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${T_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Labels for a test added with add_test: its folder, and `fast` unless SLOW is given.
function(lumarind_label_test name)
  cmake_parse_arguments(T "SLOW" "" "" ${ARGN})
  lumarind_test_folder_label(folder)
  set(speed fast)
  if(T_SLOW)
    set(speed slow)
  endif()
  set_property(TEST ${name} APPEND PROPERTY LABELS ${folder} ${speed})
  lumarind_test_cost(cost ${name})
  if(cost)
    set_property(TEST ${name} PROPERTY COST ${cost})
  endif()
endfunction()

# Benchmarks stay out of the default build; `make bench` builds the `benchmarks` target.
add_custom_target(benchmarks)
function(lumarind_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
  # A benchmark measures optimised code: it keeps the build type's flags.
  get_target_property(options ${B_NAME} COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${LUMARIND_TEST_COMPILE_OPTIONS})
  set_target_properties(${B_NAME} PROPERTIES COMPILE_OPTIONS "${options}")
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(benchmarks ${B_NAME})
endfunction()
