# Tests of the services part of the platform layer: the state and error mapping, and the systemd
# backend against a mock manager on a private bus. That needs only dbus-daemon, no display, so it
# runs with the unit tests.
set(services_unit_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/services_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/services_system_test.cpp)
if(TARGET platform_tests)
  target_sources(platform_tests PRIVATE ${services_unit_sources})
  target_link_libraries(platform_tests PRIVATE norva_core norva_platform)
else()
  norva_add_test(platform_tests MAIN core SOURCES ${services_unit_sources}
                 LIBS norva_core norva_platform)
endif()
target_compile_definitions(platform_tests PRIVATE MOCK_SYSTEMD_EXE="$<TARGET_FILE:mock_systemd>")
add_dependencies(platform_tests mock_systemd)
