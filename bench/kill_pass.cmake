# Benchmark of the kill engine's pass.
if(TARGET norva_process)
  add_executable(bench-kill-pass bench_kill_pass.cpp)
  target_link_libraries(bench-kill-pass PRIVATE norva_bench_support norva_process norva_flags)
endif()
