# lumarind_stamp_file_version(TARGET): links the file-version note (the project's version as four
# 16-bit parts, major.minor.patch.tweak) into a binary, where the installation upgrade reads it.
set(_parts)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND _parts 0)
  else()
    list(APPEND _parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN _parts ", " LUMARIND_FILE_VERSION_PARTS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/file_version_note.cpp.in
               ${CMAKE_BINARY_DIR}/generated/file_version_note.cpp @ONLY)

function(lumarind_stamp_file_version target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/file_version_note.cpp)
endfunction()

# lumarind_tell_version(TARGET): the project's version as the text LUMARIND_VERSION, which a
# program prints for `--version`.
function(lumarind_tell_version target)
  target_compile_definitions(${target} PRIVATE LUMARIND_VERSION="${PROJECT_VERSION}")
endfunction()
