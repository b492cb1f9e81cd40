# Warnings are errors in the project's own targets only; third-party headers come in as SYSTEM.
function(qc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports overlapping memcpy inside libstdc++'s own string concatenation
  # (GCC bug 105651, fixed in GCC 13): it points into the standard library, never into our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
