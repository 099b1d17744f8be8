# The memory monitor's pass over 100 windows and 1,000 processes, and the program's CPU use
# while it monitors, against a Qt hello-world window.
if(NOT TARGET norva_process OR NOT TARGET norva-tools OR NOT TARGET hello-window)
  message(STATUS "bench-monitor-pass left out: it needs the program (NORVA_BUILD_APP=ON)")
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_MONITOR_PASS REQUIRED IMPORTED_TARGET xcb)

# The stand-in programs: windows with their pids, and sleepers that fill the process table.
add_executable(bench-monitor-pass-helper bench_monitor_pass_helper.cpp)
target_link_libraries(bench-monitor-pass-helper PRIVATE PkgConfig::XCB_MONITOR_PASS norva_flags)

add_executable(bench-monitor-pass bench_monitor_pass.cpp bench_monitor_pass.h
               bench_monitor_pass_system.cpp startup_display.h startup_display.cpp)
target_link_libraries(bench-monitor-pass PRIVATE norva_bench_support norva_process
                      PkgConfig::XCB_MONITOR_PASS norva_flags)
target_compile_definitions(bench-monitor-pass PRIVATE
  NORVA_TOOLS_EXE="$<TARGET_FILE:norva-tools>"
  HELLO_WINDOW_EXE="$<TARGET_FILE:hello-window>"
  MONITOR_PASS_HELPER_EXE="$<TARGET_FILE:bench-monitor-pass-helper>")
add_dependencies(bench-monitor-pass norva-tools hello-window bench-monitor-pass-helper)
# Neither holds Q_OBJECT classes.
set_target_properties(bench-monitor-pass bench-monitor-pass-helper PROPERTIES AUTOMOC OFF)
