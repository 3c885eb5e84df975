# Unity builds: the files of a target are compiled a few at a time as one translation unit, so
# that the headers most of them include (the standard library, Qt, GoogleTest) are read once per
# group instead of once per file. Files of one target that declare the same name at file scope
# (or include headers that do) would meet in one translation unit, so they go into different
# groups (lumarind_unity_groups).
#   -DLUMARIND_UNITY=OFF          compiles the program's and the engine's files one by one
#   -DLUMARIND_UNITY_TESTS=OFF    the same for the test programs
#   -DLUMARIND_UNITY_SKIP=a;b     the same for the targets named
# A rebuild after editing one file compiles its whole group; while working on one library, name
# it in LUMARIND_UNITY_SKIP.
option(LUMARIND_UNITY "Compile the files of the program's and the engine's libraries in groups" ON)
option(LUMARIND_UNITY_TESTS "Compile the files of a test program in groups (unity build)" ON)
set(LUMARIND_UNITY_SKIP "" CACHE STRING "Targets whose files are compiled one by one")
set(LUMARIND_UNITY_BATCH_SIZE 8)
# -DLUMARIND_UNITY_EXPLAIN=ON: the configure says which file was kept out of which group and why.
option(LUMARIND_UNITY_EXPLAIN "Say which files the unity build keeps apart and why" OFF)

# How many more { than } `line` holds outside its texts and comments (`escape` stands for the
# backslashes of the line).
function(lumarind_brace_balance out line escape)
  string(REGEX REPLACE "\"([^\"${escape}]|${escape}.)*\"|'([^'${escape}]|${escape}.)*'|//.*$" ""
         code "${line}")
  string(REGEX REPLACE "[^{]" "" opened "${code}")
  string(REGEX REPLACE "[^}]" "" closed "${code}")
  string(LENGTH "${opened}" opened)
  string(LENGTH "${closed}" closed)
  math(EXPR balance "${opened} - ${closed}")
  set(${out} ${balance} PARENT_SCOPE)
endfunction()

# The names a source file declares at file scope, read from its lines that begin in column 0 (the
# style keeps namespace contents unindented): constants, helpers, classes and their members, each
# qualified by the namespaces around it (an unnamed namespace adds nothing: its names meet those of
# the enclosing one in a unity build). A file that defines or undefines a macro yields `#macro`,
# which no other file of its group may share. Using-declarations go to `usings_out` as
# NAME|=TARGET and aliases as NAME|LINE: two files declaring a name for the same thing are
# harmless. A file whose braces could not be followed (its namespaces would be guessed) yields
# `#alone`: it is compiled on its own.
# `headers_out`: the headers of this source tree it includes whose path begins with `follow`.
function(lumarind_read_file_scope_names names_out usings_out headers_out path follow)
  # One list element per line: no list separators or brackets of CMake's left inside a line.
  # Escapes become DEL and the character escaped, so that no backslash remains to escape a
  # separator; texts are recognised by that.
  file(READ ${path} text)
  string(ASCII 127 escape)
  string(REPLACE "\\" "${escape}" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  set(usings)
  set(headers)
  # The open namespaces from the outermost ("-" for an unnamed one or an extern "C" block), and
  # the depth of braces inside a body (function, class, table) below them.
  set(scopes)
  set(prefix "")
  set(depth 0)
  set(sure TRUE)
  foreach(line IN LISTS lines)
    if(depth GREATER 0)
      if(line MATCHES "[{}]")
        lumarind_brace_balance(balance "${line}" "${escape}")
        math(EXPR depth "${depth} + ${balance}")
        if(depth LESS 0)
          set(sure FALSE)
          set(depth 0)
        endif()
      endif()
      continue()
    endif()
    if(line MATCHES "^}")
      if(scopes)
        list(POP_BACK scopes)
      else()
        set(sure FALSE)
      endif()
      set(prefix "")
      foreach(scope IN LISTS scopes)
        if(NOT scope STREQUAL "-")
          string(APPEND prefix "${scope}::")
        endif()
      endforeach()
      continue()
    elseif(line MATCHES "^(namespace|extern \"C\") *([A-Za-z_][A-Za-z0-9_:]*)? *{(.*)$")
      if(NOT CMAKE_MATCH_3 MATCHES "}")
        set(scope "-")
        if(CMAKE_MATCH_1 STREQUAL "namespace" AND CMAKE_MATCH_2)
          set(scope ${CMAKE_MATCH_2})
          string(APPEND prefix "${scope}::")
        endif()
        list(APPEND scopes ${scope})
      endif()
      continue()
    elseif(line MATCHES "^#include \"(${follow}[^\"]+\\.h)\"")
      list(APPEND headers ${CMAKE_MATCH_1})
      continue()
    elseif(line MATCHES "^#(define|undef)")
      list(APPEND names "#macro")
      continue()
    elseif(line MATCHES "^#")
      continue()
    elseif(NOT line MATCHES "^[A-Za-z_]")
      # An indented line at namespace scope continues a declaration; it may open its body.
    elseif(line MATCHES "^(namespace|using namespace|template|TEST|TYPED_TEST|INSTANTIATE_|REGISTER_)" OR
           line MATCHES "^(class|struct|union) [A-Za-z_][A-Za-z0-9_]*;")
      # A forward declaration names what another header defines.
    elseif(line MATCHES "^using ([A-Za-z0-9_:]*)::([A-Za-z_][A-Za-z0-9_]*) *;")
      string(REGEX REPLACE "^::" "" target "${CMAKE_MATCH_1}::${CMAKE_MATCH_2}")
      list(APPEND usings "${prefix}${CMAKE_MATCH_2}|=${target}")
    elseif(line MATCHES "^using ([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND usings "${prefix}${CMAKE_MATCH_1}|${line}")
    else()
      # The declared name is the last (qualified) identifier before the first of ( = { [ or a
      # base clause.
      string(REGEX MATCH "^[^=({]*" head "${line}")
      string(REGEX REPLACE " : .*$" "" head "${head}")
      if(head MATCHES "([A-Za-z_][A-Za-z0-9_:]*)[^A-Za-z0-9_:]*$")
        set(name ${CMAKE_MATCH_1})
        if(NOT name MATCHES "^(struct|class|enum|union|const|constexpr|static|inline|operator|return|void)$")
          string(REGEX REPLACE "^::" "" name "${prefix}${name}")
          list(APPEND names ${name})
        endif()
      endif()
      # Further declarators of the line: `constexpr u8 kA = 1, kB = 2;`.
      string(REGEX MATCHALL ", *[A-Za-z_][A-Za-z0-9_]* *=" more "${line}")
      foreach(declarator IN LISTS more)
        string(REGEX REPLACE "[, =]" "" declarator "${declarator}")
        list(APPEND names ${prefix}${declarator})
      endforeach()
    endif()
    # Whether the line opens a body.
    if(line MATCHES "[{}]")
      lumarind_brace_balance(balance "${line}" "${escape}")
      if(balance LESS 0)
        set(sure FALSE)
      else()
        set(depth ${balance})
      endif()
    endif()
  endforeach()
  if(scopes OR depth GREATER 0)
    set(sure FALSE)
  endif()
  if(NOT sure)
    list(APPEND names "#alone")
  endif()
  list(REMOVE_DUPLICATES names)
  set(${names_out} "${names}" PARENT_SCOPE)
  set(${usings_out} "${usings}" PARENT_SCOPE)
  set(${headers_out} "${headers}" PARENT_SCOPE)
endfunction()

# The same, each file read once per configure (the headers are shared by most sources).
function(lumarind_file_scope_names names_out usings_out headers_out path follow)
  set(key "lumarind_unity_scan:${path}:${follow}")
  get_property(scanned GLOBAL PROPERTY ${key} SET)
  if(NOT scanned)
    lumarind_read_file_scope_names(names usings headers ${path} "${follow}")
    set_property(GLOBAL PROPERTY ${key} 1)
    set_property(GLOBAL PROPERTY ${key}:names "${names}")
    set_property(GLOBAL PROPERTY ${key}:usings "${usings}")
    set_property(GLOBAL PROPERTY ${key}:headers "${headers}")
  endif()
  foreach(part names usings headers)
    get_property(value GLOBAL PROPERTY ${key}:${part})
    set(${${part}_out} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# The names of a source file as above, with those of the headers it includes (and they include)
# that are followed: a header's names go to the usings as NAME|HEADER, so that two files including
# one header do not clash, but two headers declaring one name do. `headers_out`: the headers
# followed, as paths in the source tree (those missing too).
function(lumarind_unity_names names_out usings_out headers_out path follow)
  lumarind_file_scope_names(names usings headers ${path} "${follow}")
  set(seen)
  set(alone FALSE)
  while(headers)
    list(POP_FRONT headers header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      continue()
    endif()
    lumarind_file_scope_names(header_names header_usings more ${PROJECT_SOURCE_DIR}/${header}
                              "${follow}")
    foreach(name IN LISTS header_names)
      list(APPEND usings "${name}|${header}")
    endforeach()
    # A header whose namespaces could not be followed leaves the file's own unsure too.
    if("#alone" IN_LIST header_names)
      set(alone TRUE)
    endif()
    # What the file defines that a header of it declares belongs to that header.
    if(header_names)
      list(REMOVE_ITEM names ${header_names})
    endif()
    list(APPEND usings ${header_usings})
    list(APPEND headers ${more})
  endwhile()
  if(alone)
    list(APPEND names "#alone")
  endif()
  set(${names_out} "${names}" PARENT_SCOPE)
  set(${usings_out} "${usings}" PARENT_SCOPE)
  list(TRANSFORM seen PREPEND ${PROJECT_SOURCE_DIR}/)
  set(${headers_out} "${seen}" PARENT_SCOPE)
endfunction()

# Puts the `sources` (absolute paths) into groups of at most LUMARIND_UNITY_BATCH_SIZE, each
# compiled as one translation unit: a file goes into the first group that holds no file sharing a
# file-scope name with it, or starts a new group. `groups_out`: PATH|GROUP for each source;
# `headers_out`: the headers whose names were counted.
function(lumarind_unity_groups groups_out headers_out sources follow)
  # The names taken in group G, as variables (sets): G:name:N (declared by a file), G:using:N
  # (declared by a header or a using line), G:entry:N|WHERE (that using line or header).
  set(groups 0)
  set(assigned)
  set(headers_read)
  foreach(path IN LISTS sources)
    lumarind_unity_names(names usings headers ${path} "${follow}")
    list(APPEND headers_read ${headers})
    list(REMOVE_DUPLICATES usings)
    set(using_names)
    foreach(using IN LISTS usings)
      string(REGEX REPLACE "[|].*" "" name "${using}")
      list(APPEND using_names ${name})
    endforeach()
    set(chosen "")
    set(group 0)
    if("#alone" IN_LIST names)
      if(LUMARIND_UNITY_EXPLAIN)
        message(STATUS "unity build: ${path} alone (its braces or a header's could not be followed)")
      endif()
      set(group ${groups})
    endif()
    while(group LESS groups AND chosen STREQUAL "")
      set(clash "")
      if(NOT ${size_${group}} LESS ${LUMARIND_UNITY_BATCH_SIZE})
        set(clash full)
      endif()
      foreach(name IN LISTS names)
        if(clash)
          break()
        endif()
        if(DEFINED "${group}:name:${name}" OR DEFINED "${group}:using:${name}")
          set(clash ${name})
        endif()
      endforeach()
      foreach(using IN LISTS usings)
        if(clash)
          break()
        endif()
        string(REGEX REPLACE "[|].*" "" name "${using}")
        if(DEFINED "${group}:name:${name}" OR
           (DEFINED "${group}:using:${name}" AND NOT DEFINED "${group}:entry:${using}"))
          set(clash ${name})
        endif()
      endforeach()
      if(clash)
        if(LUMARIND_UNITY_EXPLAIN AND NOT clash STREQUAL "full")
          message(STATUS "unity build: ${path} not with group ${group} (${clash})")
        endif()
        math(EXPR group "${group} + 1")
      else()
        set(chosen ${group})
      endif()
    endwhile()
    if(chosen STREQUAL "")
      set(chosen ${groups})
      math(EXPR groups "${groups} + 1")
      set(size_${chosen} 0)
    endif()
    math(EXPR size_${chosen} "${size_${chosen}} + 1")
    if("#alone" IN_LIST names)
      set(size_${chosen} ${LUMARIND_UNITY_BATCH_SIZE})
    endif()
    foreach(name IN LISTS names)
      set("${chosen}:name:${name}" 1)
    endforeach()
    foreach(name IN LISTS using_names)
      set("${chosen}:using:${name}" 1)
    endforeach()
    foreach(using IN LISTS usings)
      set("${chosen}:entry:${using}" 1)
    endforeach()
    list(APPEND assigned "${path}|${chosen}")
  endforeach()
  list(REMOVE_DUPLICATES headers_read)
  set(${groups_out} "${assigned}" PARENT_SCOPE)
  set(${headers_out} "${headers_read}" PARENT_SCOPE)
endfunction()

# The grouping depends only on the sources' and the followed headers' contents, so each target's
# is kept in LUMARIND_UNITY_CACHE_DIR under a hash of them: a configure that finds the files as
# they were reuses it instead of reading every file again, which was most of its time. A sanitizer
# tree of the same source tree shares the release tree's (see CMakePresets.json).
set(LUMARIND_UNITY_CACHE_DIR ${CMAKE_BINARY_DIR}/unity-groups CACHE PATH
    "Where the unity build keeps each target's grouping, by the contents of its files")

# The hash of one file's contents ("missing" when it does not exist), once per configure.
function(lumarind_unity_file_hash out path)
  get_property(hash GLOBAL PROPERTY "lumarind_unity_hash:${path}")
  if(NOT hash)
    if(EXISTS ${path})
      file(SHA1 ${path} hash)
    else()
      set(hash missing)
    endif()
    set_property(GLOBAL PROPERTY "lumarind_unity_hash:${path}" ${hash})
  endif()
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# What a grouping depends on: the rules (this file, the batch size, the headers followed), the
# sources in their order, and the contents of the sources and `headers`.
function(lumarind_unity_key out sources headers follow)
  file(SHA1 ${CMAKE_CURRENT_FUNCTION_LIST_FILE} rules)
  set(text "${rules}|${LUMARIND_UNITY_BATCH_SIZE}|${follow}|${sources}")
  foreach(path IN LISTS sources headers)
    lumarind_unity_file_hash(hash ${path})
    string(APPEND text "\n${path}=${hash}")
  endforeach()
  string(SHA1 key "${text}")
  set(${out} ${key} PARENT_SCOPE)
endfunction()

# lumarind_unity_build(TARGET FOLLOW PREFIX): compiles the files of TARGET in groups of files that
# share no file-scope name. The names of the headers of this
# tree whose path begins with PREFIX count as well ("" for every header, "tests/" for the test
# helpers only).
function(lumarind_unity_build target)
  cmake_parse_arguments(U "" "FOLLOW" "" ${ARGN})
  if(target IN_LIST LUMARIND_UNITY_SKIP)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(listed ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(sources)
  foreach(source IN LISTS listed)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    if(path MATCHES "\\.cpp$")
      list(APPEND sources ${path})
    endif()
  endforeach()

  # The kept grouping when its files are unchanged (EXPLAIN needs the grouping done again).
  set(kept ${LUMARIND_UNITY_CACHE_DIR}/${target}.cmake)
  set(groups "")
  if(EXISTS ${kept} AND NOT LUMARIND_UNITY_EXPLAIN)
    include(${kept})
    lumarind_unity_key(key "${sources}" "${kept_headers}" "${U_FOLLOW}")
    if(key STREQUAL kept_key)
      set(groups "${kept_groups}")
    endif()
  endif()
  if(groups STREQUAL "")
    lumarind_unity_groups(groups headers "${sources}" "${U_FOLLOW}")
    lumarind_unity_key(key "${sources}" "${headers}" "${U_FOLLOW}")
    # Written whole and then renamed, so that a tree configured at the same time never reads
    # half a file.
    string(RANDOM LENGTH 8 suffix)
    file(WRITE ${kept}.${suffix}
         "set(kept_key \"${key}\")\nset(kept_headers \"${headers}\")\nset(kept_groups \"${groups}\")\n")
    file(RENAME ${kept}.${suffix} ${kept})
  endif()
  foreach(entry IN LISTS groups)
    string(REGEX MATCH "^(.*)[|]([0-9]+)$" entry "${entry}")
    set_source_files_properties(${CMAKE_MATCH_1} TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP ${CMAKE_MATCH_2})
  endforeach()
endfunction()
