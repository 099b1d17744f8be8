# The processes part of the platform layer; listed here so that work on it stays apart.
target_sources(norva_platform PRIVATE processes.h)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_sources(norva_platform PRIVATE
    linux/proc_stat.h linux/proc_stat.cpp
    linux/processes_linux.cpp)
  find_package(Threads REQUIRED)
  target_link_libraries(norva_platform PRIVATE Threads::Threads)
endif()
