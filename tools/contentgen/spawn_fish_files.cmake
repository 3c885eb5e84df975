# Fills the fish item files with fish, as a set-up program does: for every fish-type file of each
# edition the fish generator (lumarind-spawn over Spawnel.so) writes the fish file of that species
# into items/fish/, replacing the one of an earlier build.
#   cmake -DSPAWN=lumarind-spawn -DDATA_DIR=data -DCOUNT=n -P spawn_fish_files.cmake
foreach(edition_dir "${DATA_DIR}" "${DATA_DIR}/en")
  file(GLOB types "${edition_dir}/fish-types/*.fty")
  if(NOT types)
    message(FATAL_ERROR "no fish-type files in ${edition_dir}/fish-types")
  endif()
  file(MAKE_DIRECTORY "${edition_dir}/items/fish")
  foreach(type IN LISTS types)
    get_filename_component(stem "${type}" NAME_WE)
    set(fish "${edition_dir}/items/fish/${stem}.fsh")
    file(REMOVE "${fish}")
    execute_process(COMMAND "${SPAWN}" "${type}" "${COUNT}" "${edition_dir}/items/fish"
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT EXISTS "${fish}")
      message(FATAL_ERROR "the fish generator made no ${fish}: ${said}")
    endif()
  endforeach()
endforeach()
