# Facts about the computer for the information page; the reads of this operating system apart.
target_sources(norva_core PRIVATE
  system_info.h system_info.cpp
)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_sources(norva_core PRIVATE system_info_linux.cpp)
endif()
