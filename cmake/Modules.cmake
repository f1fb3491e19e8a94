# Module boundaries. The arrows are the tables of engine/README.md, read by
# scripts/check-includes; each library compiles against an include folder that holds only
# the folders it may use (links to the sources), so an include across a boundary does not
# compile, and a library may link only what it may use.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-includes --cmake
  OUTPUT_VARIABLE ff_arrows ERROR_VARIABLE ff_arrows_error RESULT_VARIABLE ff_arrows_result)
if(NOT ff_arrows_result EQUAL 0)
  message(FATAL_ERROR "${ff_arrows_error}")
endif()
cmake_language(EVAL CODE "${ff_arrows}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/README.md ${PROJECT_SOURCE_DIR}/scripts/check-includes)

# The layer a source folder belongs to: engine/<module> or its top folder (engine, addons,
# game, app, tests, bench). Only the layers of the tables have arrows; the others see all.
function(ff_layer_of out dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX MATCH "^engine/[^/]+|^[^/]+" layer "${rel}")
  if(layer MATCHES "^engine/" AND NOT DEFINED FF_SEES_${layer})
    message(FATAL_ERROR "${layer}/ is not a row of the module table in engine/README.md")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The include folder of a layer: build/<preset>/include/<layer>/ with a link for each folder
# of the sources it may see.
function(ff_include_folder out layer)
  string(REPLACE "/" "." name "${layer}")
  set(folder ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${folder})  # removes the links, not what they point to
  foreach(seen IN LISTS FF_SEES_${layer})
    get_filename_component(parent ${folder}/${seen} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${seen} ${folder}/${seen} SYMBOLIC)
  endforeach()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Call after linking <target>: checks that every ff_ library it links belongs to a layer its
# own layer may use (an engine module: exactly the modules its row names), marks the target
# with its layer, and gives it, and those who link it, the layer's include folder.
# A target outside the tables' layers (tests) gets the whole source tree.
function(ff_layer target)
  ff_layer_of(layer ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  else()
    set(scope PUBLIC)
    get_target_property(deps ${target} LINK_LIBRARIES)
  endif()
  set_target_properties(${target} PROPERTIES FF_LAYER ${layer})
  if(NOT DEFINED FF_SEES_${layer})
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
    return()
  endif()
  set(linked "")
  foreach(dep IN LISTS deps)
    if(NOT dep MATCHES "^ff_")
      continue()
    endif()
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target} links ${dep}, which is defined after it: arrows point up")
    endif()
    get_target_property(dep_layer ${dep} FF_LAYER)
    if(NOT dep_layer)
      continue()  # the engine's wrapper of a library (ff_recast)
    endif()
    set(allowed FALSE)
    foreach(seen IN LISTS FF_SEES_${layer})
      if(dep_layer STREQUAL seen OR dep_layer MATCHES "^${seen}/")
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      list(JOIN FF_SEES_${layer} ", " seen)
      message(FATAL_ERROR "${target} links ${dep} (${dep_layer}), but ${layer} may use only "
        "${seen} (engine/README.md)")
    endif()
    list(APPEND linked ${dep_layer})
  endforeach()
  if(DEFINED FF_USES_${layer})
    list(TRANSFORM FF_USES_${layer} PREPEND "engine/" OUTPUT_VARIABLE named)
    list(SORT linked)
    list(SORT named)
    if(NOT linked STREQUAL named)
      list(JOIN linked ", " linked)
      list(JOIN named ", " named)
      message(FATAL_ERROR "${target} links the modules (${linked}) where the row of "
        "${layer} in engine/README.md names (${named}): make them agree")
    endif()
  endif()
  ff_include_folder(folder ${layer})
  target_include_directories(${target} ${scope} ${folder})
endfunction()

# A library made of every .cpp in the calling folder (header-only until it has one).
# Classes register themselves for the scene loader from static initialisers, so the archive
# is linked whole: otherwise the linker drops every object file nothing calls into.
# Usage: ff_module(<target> [PUBLIC deps...] [PRIVATE deps...])
function(ff_module target)
  cmake_parse_arguments(FF "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target}_archive STATIC ${srcs})
    target_link_libraries(${target}_archive PUBLIC ${FF_PUBLIC} PRIVATE ${FF_PRIVATE})
    ff_layer(${target}_archive)
    ff_configure_target(${target}_archive)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_archive>")
    get_target_property(layer ${target}_archive FF_LAYER)
    set_target_properties(${target} PROPERTIES FF_LAYER ${layer})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${FF_PUBLIC})
    ff_layer(${target})
  endif()
endfunction()
