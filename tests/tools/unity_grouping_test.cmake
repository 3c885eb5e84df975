# The unity build's grouping over small source files written here: which files may share a
# translation unit. Run as: cmake -DSOURCE_DIR=<source tree> -DWORK_DIR=<empty folder> -P this file
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/Unity.cmake)
set(PROJECT_SOURCE_DIR ${WORK_DIR})
file(REMOVE_RECURSE ${WORK_DIR})

# A header of the data model, and sources named after what they hold.
file(WRITE ${WORK_DIR}/m/fish.h "#pragma once
namespace model {

struct Fish {
    int size = 0;
};
int fish_count();

}  // namespace model
")
# Each source is written by one call, its name and its text (semicolons cannot pass a list).
set(sources)
function(source name text)
  file(WRITE ${WORK_DIR}/${name} "${text}")
  set(sources ${sources} ${WORK_DIR}/${name} PARENT_SCOPE)
endfunction()
source(uses_model_fish.cpp
       "#include \"m/fish.h\"\nusing model::Fish;\nint size_of(const Fish& f) { return f.size; }\n")
source(includes_model_fish.cpp "#include \"m/fish.h\"\nint count() { return model::fish_count(); }\n")
source(own_global_fish.cpp "struct Fish {\n    int weight;\n};\n")
source(sim_helper_a.cpp
       "namespace sim {\nnamespace {\n\nint helper() {\n    return 1;\n}\n\n}  // namespace\n}  // namespace sim\n")
source(sim_helper_b.cpp
       "namespace sim {\nnamespace {\nint helper() { return 2; }\n}  // namespace\n}  // namespace sim\n")
source(tank_helper.cpp
       "namespace tank {\nnamespace {\nint helper() { return 3; }\n}  // namespace\n}  // namespace tank\n")
source(table_then_name.cpp
       "namespace {\nconstexpr int kTable[] = {\n    1, 2, 3};\nint after_table() {\n    if (kTable[0]) {\n        return 1;\n    }\n    return 0;\n}\n}  // namespace\n")
source(same_name.cpp "int after_table() { return 4; }\n")
source(uses_model_namespace.cpp
       "#include \"m/fish.h\"\nusing namespace model;\nint counted() { return fish_count(); }\n")
source(own_fish_count.cpp "namespace {\nint fish_count() { return 0; }\n}  // namespace\n")
source(unbalanced.cpp "#if A\nint f() {\n#else\nint f() {\n#endif\n    return 0;\n}\n")

lumarind_unity_groups(groups headers "${sources}" "")
foreach(entry IN LISTS groups)
  string(REGEX MATCH "^.*/([^/|]+)[|]([0-9]+)$" entry "${entry}")
  set(group_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# FILE_A FILE_B together|apart: the expectation and why.
set(cases
  "uses_model_fish.cpp|includes_model_fish.cpp|together|a using-declaration of the model's name and its header mean one thing"
  "uses_model_fish.cpp|own_global_fish.cpp|apart|the using-declaration and a file's own type claim one name"
  "sim_helper_a.cpp|sim_helper_b.cpp|apart|two unnamed-namespace helpers of one namespace meet"
  "sim_helper_a.cpp|tank_helper.cpp|together|helpers of two namespaces do not meet"
  "table_then_name.cpp|same_name.cpp|apart|a table closed on an indented line leaves the next name at file scope"
  "uses_model_namespace.cpp|own_fish_count.cpp|apart|a using-directive brings the model's names to file scope")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 a)
  list(GET case 1 b)
  list(GET case 2 expected)
  list(GET case 3 why)
  set(actual apart)
  if(group_of_${a} EQUAL group_of_${b})
    set(actual together)
  endif()
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${a} and ${b}: ${actual}, expected ${expected} (${why})")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
# A file whose braces cannot be followed shares its group with no other.
foreach(entry IN LISTS groups)
  string(REGEX MATCH "^.*/([^/|]+)[|]([0-9]+)$" entry "${entry}")
  if(NOT CMAKE_MATCH_1 STREQUAL "unbalanced.cpp" AND CMAKE_MATCH_2 EQUAL group_of_unbalanced.cpp)
    message(SEND_ERROR "unbalanced.cpp shares its group with ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(failures EQUAL 0)
  message(STATUS "unity grouping: all cases as expected")
endif()
