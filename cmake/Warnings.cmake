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

# The fuzz targets: every library gets coverage for libFuzzer and both sanitizers; the
# standard library's own checks catch an index past the end that stays inside an allocation.
# Pragmas for g++'s own warnings are not errors here. The fuzz preset does not stop at a
# warning (FF_WERROR off): clang warns of things g++ does not, and the debug and release
# builds hold the code to its warnings.
if(FF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FF_FUZZ needs clang 16 or later (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
endif()
