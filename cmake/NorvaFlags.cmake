# Common flags for every target of ours, as one interface target.
add_library(norva_flags INTERFACE)
target_compile_options(norva_flags INTERFACE -Wall -Wextra)
target_compile_definitions(norva_flags INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  NORVA_VERSION="${PROJECT_VERSION}")

# On in CI (scripts/test), off by default: a newer compiler may warn where gcc 12 does not.
option(NORVA_WERROR "Treat compiler warnings as errors" OFF)
if(NORVA_WERROR)
  target_compile_options(norva_flags INTERFACE -Werror)
endif()

option(NORVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NORVA_SANITIZE)
  target_compile_options(norva_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(norva_flags INTERFACE -fsanitize=address,undefined)
endif()
