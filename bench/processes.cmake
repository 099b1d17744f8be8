# Benchmarks of the processes part of the platform layer.
add_executable(bench-process-snapshot bench_process_snapshot.cpp)
target_link_libraries(bench-process-snapshot PRIVATE norva_bench_support norva_platform
                      norva_flags)
