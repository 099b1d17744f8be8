# Benchmark of the services listing against the mock manager on a private bus.
include(${PROJECT_SOURCE_DIR}/tests/support/mock_systemd.cmake)
add_executable(bench-services-list bench_services_list.cpp)
target_include_directories(bench-services-list PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench-services-list PRIVATE norva_bench_support norva_platform norva_flags)
target_compile_definitions(bench-services-list PRIVATE
  MOCK_SYSTEMD_EXE="$<TARGET_FILE:mock_systemd>")
add_dependencies(bench-services-list mock_systemd)
