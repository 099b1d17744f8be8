# The mock service manager (tests and the services benchmark; either may define it first).
if(NOT TARGET mock_systemd)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MOCK_SDBUS REQUIRED IMPORTED_TARGET libsystemd)
  add_executable(mock_systemd ${CMAKE_CURRENT_LIST_DIR}/mock_systemd.cpp)
  target_link_libraries(mock_systemd PRIVATE PkgConfig::MOCK_SDBUS norva_flags)
endif()
