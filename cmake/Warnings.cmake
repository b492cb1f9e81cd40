# Warnings are errors in the project's own targets only; third-party headers come in as SYSTEM.
function(qc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
endfunction()
