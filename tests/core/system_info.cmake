# The information page's facts over a fake source and over a folder laid out like a root.
target_sources(core_tests PRIVATE system_info_test.cpp)
