# Start-up of the program to its first shown main window, against a Qt hello-world window.
if(NOT TARGET norva-tools)
  message(STATUS "bench-startup left out: it needs the program (NORVA_BUILD_APP=ON)")
  return()
endif()
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_STARTUP REQUIRED IMPORTED_TARGET xcb)

add_executable(hello-window hello_window.cpp)
target_link_libraries(hello-window PRIVATE Qt6::Widgets norva_flags)

add_executable(bench-startup bench_startup.cpp startup_display.h startup_display.cpp)
target_link_libraries(bench-startup PRIVATE norva_bench_support norva_platform
                      PkgConfig::XCB_STARTUP norva_flags)
target_compile_definitions(bench-startup PRIVATE
  NORVA_TOOLS_EXE="$<TARGET_FILE:norva-tools>"
  HELLO_WINDOW_EXE="$<TARGET_FILE:hello-window>")
add_dependencies(bench-startup norva-tools hello-window)
# Neither holds Q_OBJECT classes; without moc they need not wait for the program's build.
set_target_properties(bench-startup hello-window PROPERTIES AUTOMOC OFF)
