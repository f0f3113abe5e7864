# The link graph of the build, written for the layering test once every folder is configured: one line per
# target with its type, its folder, its sources and what it links, straight from the targets' own properties
# (what `cmake --graphviz` draws), so the test checks the libraries as CMake will link them.

# Every build target defined in `dir` and the folders below it.
function(brixel_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    brixel_targets_below(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes `file`: "target <TAB> type <TAB> folder <TAB> links <TAB> sources", lists separated by "|".
function(brixel_write_link_graph file)
  brixel_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(list IN ITEMS links sources)
      if(NOT ${list})
        set(${list} "")
      endif()
      string(REPLACE ";" "|" ${list} "${${list}}")
    endforeach()
    string(APPEND text "${target}\t${type}\t${folder}\t${links}\t${sources}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brixel_write_link_graph
               ${CMAKE_BINARY_DIR}/layering/link-graph.txt)
