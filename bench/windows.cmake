# Benchmarks of the windows part of the platform layer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_BENCH REQUIRED IMPORTED_TARGET xcb)
add_executable(bench-window-table bench_window_table.cpp)
target_link_libraries(bench-window-table PRIVATE norva_bench_support norva_platform
                      PkgConfig::XCB_BENCH norva_flags)
