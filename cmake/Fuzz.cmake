# libFuzzer builds: every target of the project is instrumented for coverage and runs under the
# address and undefined-behaviour sanitizers; the fuzz programs link clang's fuzzer runtime.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QC_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
# Clang 14 cannot assemble the function-type check's prologue data next to the coverage tables
# ("Cannot represent a difference across sections"), so that one check of the undefined set is off.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
add_compile_options(-fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz-ignorelist.txt)
add_link_options(-fsanitize=address,undefined)
