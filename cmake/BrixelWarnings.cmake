# Strict warnings everywhere; warnings are errors when CI is set (or BRIXEL_WERROR is asked for).
if(DEFINED ENV{CI})
  set(_werror_default ON)
else()
  set(_werror_default OFF)
endif()
option(BRIXEL_WERROR "Treat warnings as errors" ${_werror_default})

add_compile_options(-Wall -Wextra)
if(BRIXEL_WERROR)
  add_compile_options(-Werror)
endif()
