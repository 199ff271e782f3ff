# The desktop seams on wlroots-based Wayland compositors: core code, plain
# libwayland-client and libxkbcommon. Built when the three protocol
# definitions it speaks are at hand (VELLUMIN_WLR_PROTOCOLS names their
# folder; scripts/wayland-protocols fetches them from Debian's wlroots
# source); the client code is generated from them at build time.
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING)
  set(cache_home "$ENV{XDG_CACHE_HOME}")
  if(NOT cache_home)
    set(cache_home "$ENV{HOME}/.cache")
  endif()
  set(VELLUMIN_WLR_PROTOCOLS "${cache_home}/vellumin/wlr-protocols"
      CACHE PATH "Folder with the wlroots protocol definitions the Wayland seams use")
  set(wayland_protocols
      wlr-foreign-toplevel-management-unstable-v1
      wlr-data-control-unstable-v1
      virtual-keyboard-unstable-v1)
  set(have_protocols TRUE)
  foreach(protocol IN LISTS wayland_protocols)
    if(NOT EXISTS "${VELLUMIN_WLR_PROTOCOLS}/${protocol}.xml")
      set(have_protocols FALSE)
    endif()
  endforeach()
  find_package(PkgConfig)
  if(PkgConfig_FOUND)
    pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
    pkg_check_modules(XKBCOMMON IMPORTED_TARGET xkbcommon)
  endif()
  find_program(WAYLAND_SCANNER wayland-scanner)
  if(have_protocols AND WAYLAND_CLIENT_FOUND AND XKBCOMMON_FOUND AND WAYLAND_SCANNER)
    set(VELLUMIN_WAYLAND ON CACHE INTERNAL "The Wayland seams are built")
    # The generated code is a library of its own: it is not ours to check.
    set(generated ${CMAKE_BINARY_DIR}/wayland-protocols)
    file(MAKE_DIRECTORY ${generated})
    add_library(vellumin_wayland_protocols STATIC)
    foreach(protocol IN LISTS wayland_protocols)
      set(xml "${VELLUMIN_WLR_PROTOCOLS}/${protocol}.xml")
      add_custom_command(
        OUTPUT ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${generated}/${protocol}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${generated}/${protocol}-protocol.c
        DEPENDS ${xml}
        COMMENT "Generating the Wayland client code of ${protocol}")
      target_sources(vellumin_wayland_protocols PRIVATE
        ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c)
    endforeach()
    target_include_directories(vellumin_wayland_protocols PUBLIC ${generated})
    target_link_libraries(vellumin_wayland_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)
    target_sources(vellumin_core PRIVATE
      ${CMAKE_CURRENT_LIST_DIR}/linux/WaylandDesktop.h
      ${CMAKE_CURRENT_LIST_DIR}/linux/WaylandDesktop.cpp)
    target_link_libraries(vellumin_core PUBLIC vellumin_wayland_protocols PkgConfig::XKBCOMMON)
    target_compile_definitions(vellumin_core PUBLIC VELLUMIN_WAYLAND)
    message(STATUS "Wayland seams: built, protocols from ${VELLUMIN_WLR_PROTOCOLS}")
  else()
    set(VELLUMIN_WAYLAND OFF CACHE INTERNAL "The Wayland seams are built")
    message(STATUS "Wayland seams: not built (protocols in ${VELLUMIN_WLR_PROTOCOLS}: "
                   "${have_protocols}; scripts/wayland-protocols fetches them)")
  endif()
endif()
