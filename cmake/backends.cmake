# The real backends: the SDL window and sound, the ncursesw terminal console,
# and what installs the program on a desktop. Included right after the
# zandorium target.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)

# The backends' pure parts (key tables, escape parser, fallback releases, the
# PCM ring): no host library, so the unit tests link them through the core.
add_library(zandorium_hostio STATIC
  src/platform/host_keys.cpp src/platform/term_input.cpp src/platform/audio_ring.cpp)
target_include_directories(zandorium_hostio PUBLIC src)
target_link_libraries(zandorium_hostio PRIVATE zandorium_warnings)
target_link_libraries(zandorium_core PUBLIC zandorium_hostio)

# SDL and ncurses: the program itself and what measures it, never the core.
add_library(zandorium_desktop STATIC
  src/platform/desktop_backend.cpp src/platform/sdl_window.cpp src/platform/term_console.cpp)
target_link_libraries(zandorium_desktop
  PUBLIC zandorium_core zandorium_hostio PkgConfig::SDL2 PkgConfig::NCURSESW
  PRIVATE zandorium_warnings)
target_link_libraries(zandorium PRIVATE zandorium_desktop)

if(ZANDORIUM_BENCH)
  # Frames a second of the window's present path, and the CPU a key wait takes.
  add_executable(desktop_present bench/desktop_present.cpp)
  target_link_libraries(desktop_present PRIVATE zandorium_desktop zandorium_warnings)
endif()

install(FILES docs/zandorium.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/zandorium.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
