# lumarind_no_undefined(TARGET): the shared library TARGET must leave no symbol unresolved, except
# in a sanitized clang build. clang links its sanitizer runtimes (and libFuzzer's coverage
# callbacks) statically into executables only, so a sanitized shared library refers to
# __asan_*, __ubsan_handle_* and __sanitizer_cov_* that the loading executable provides; gcc
# links libasan.so and libubsan.so into the library itself.
function(lumarind_no_undefined target)
  if(NOT (LUMARIND_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# lumarind_shared_library(TARGET NAME MAP SOURCES ...): one of our shared libraries, NAME.so in the
# bin folder, exporting only the routines its version script MAP lists, stamped with the file
# version.
function(lumarind_shared_library target)
  cmake_parse_arguments(L "" "NAME;MAP" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${L_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${L_NAME} PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${LUMARIND_BIN_DIR}
    LINK_DEPENDS ${L_MAP})
  target_link_options(${target} PRIVATE -Wl,--version-script=${L_MAP})
  lumarind_no_undefined(${target})
  lumarind_stamp_file_version(${target})
endfunction()
