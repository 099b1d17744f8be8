# The services part of the platform layer; listed here so that work on it stays apart.
target_sources(norva_platform PRIVATE services.h services.cpp)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_sources(norva_platform PRIVATE
    linux/systemd_bus_errors.h linux/systemd_bus_errors.cpp
    linux/services_systemd.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDBUS REQUIRED IMPORTED_TARGET libsystemd)
  target_link_libraries(norva_platform PRIVATE PkgConfig::SDBUS)
endif()
