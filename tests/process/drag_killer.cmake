# Tests of the drag-and-drop killer: the decision, the kill dialog and the drop over fakes; real
# drops under Xvfb.
target_sources(process_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/killer_drop_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/kill_process_dialog_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/drag_killer_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/killer_info_test.cpp
)
target_link_libraries(process_tests PRIVATE Qt6::Test)

find_package(PkgConfig REQUIRED)
pkg_check_modules(DRAG_KILLER_XCB REQUIRED IMPORTED_TARGET xcb xcb-xtest)
target_sources(process_system_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/drag_killer_system_test.cpp
)
target_link_libraries(process_system_tests PRIVATE norva_process_ui PkgConfig::DRAG_KILLER_XCB)
