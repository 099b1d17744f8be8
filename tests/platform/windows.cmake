# Tests of the windows part of the platform layer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_TESTS REQUIRED IMPORTED_TARGET xcb xcb-xtest)

# Our own X11 window for the system tests.
add_executable(x11_helper_window ${PROJECT_SOURCE_DIR}/tests/support/x11_helper_window.cpp)
target_link_libraries(x11_helper_window PRIVATE PkgConfig::XCB_TESTS norva_flags)

set(windows_unit_sources ${CMAKE_CURRENT_SOURCE_DIR}/desktop_windows_test.cpp)
if(TARGET platform_tests)
  target_sources(platform_tests PRIVATE ${windows_unit_sources})
  target_link_libraries(platform_tests PRIVATE norva_core norva_platform)
else()
  norva_add_test(platform_tests MAIN core SOURCES ${windows_unit_sources}
                 LIBS norva_core norva_platform)
endif()

set(windows_system_sources ${CMAKE_CURRENT_SOURCE_DIR}/desktop_windows_system_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/keep_above_system_test.cpp)
if(TARGET platform_system_tests)
  target_sources(platform_system_tests PRIVATE ${windows_system_sources})
else()
  norva_add_test(platform_system_tests MAIN system SYSTEM SOURCES ${windows_system_sources})
endif()
target_link_libraries(platform_system_tests PRIVATE norva_core norva_platform PkgConfig::XCB_TESTS)
target_compile_definitions(platform_system_tests PRIVATE
  X11_HELPER_WINDOW_EXE="$<TARGET_FILE:x11_helper_window>")
add_dependencies(platform_system_tests x11_helper_window)
