# The windows part of the platform layer; listed here so that work on it stays apart.
target_sources(norva_platform PRIVATE desktop_windows.h desktop_windows.cpp)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_sources(norva_platform PRIVATE
    linux/desktop_windows_x11.cpp
    linux/x11_virtual_keys.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-ewmh xcb-screensaver xcb-res)
  target_link_libraries(norva_platform PRIVATE PkgConfig::XCB)
endif()
