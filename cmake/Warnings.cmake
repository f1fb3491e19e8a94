# Project-wide compiler settings applied through ff_configure_target().
function(ff_configure_target target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
    -Wno-missing-field-initializers
    # g++ 12 at -O2/-O3 reports a false -Wrestrict inside std::string concatenation.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(FF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(FF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library made of every .cpp in the calling folder (header-only until it has one).
# Classes register themselves for the scene loader from static initialisers, so the archive
# is linked whole: otherwise the linker drops every object file nothing calls into.
# Usage: ff_module(<target> [PUBLIC deps...] [PRIVATE deps...])
function(ff_module target)
  cmake_parse_arguments(FF "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target}_archive STATIC ${srcs})
    target_include_directories(${target}_archive PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target}_archive PUBLIC ${FF_PUBLIC} PRIVATE ${FF_PRIVATE})
    ff_configure_target(${target}_archive)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_archive>")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${FF_PUBLIC})
  endif()
endfunction()
