# Project-wide compiler settings and small helpers shared by every folder.

add_compile_options(-Wall -Wextra -Wpedantic)
if(KESTRANE_WERROR)
  add_compile_options(-Werror)
endif()

if(KESTRANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every immediate sub-folder that has a CMakeLists.txt, so a new component
# only needs its own folder.
function(kestrane_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# kestrane_test(NAME name SOURCES ... LIBS ...): one GoogleTest program, its cases registered with CTest.
function(kestrane_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # A frame failure a test provokes is logged in the build tree, not in the user's state folder.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES
    ENVIRONMENT "KESTRANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "KESTRANE_ERROR_LOG=set:${CMAKE_BINARY_DIR}/ErrorLog.txt")
endfunction()

# kestrane_design_text(TARGET FILE NAMESPACE FUNCTION): builds the window design FILE (text, in
# the current source folder) into TARGET as `std::string_view NAMESPACE::FUNCTION()`.
function(kestrane_design_text target file namespace function)
  set(DESIGN_SOURCE ${file})
  set(DESIGN_NAMESPACE ${namespace})
  set(DESIGN_FUNCTION ${function})
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${file} DESIGN_TEXT)
  # An edited design reconfigures, which writes its source again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/design_text.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# kestrane_wayland_protocol(TARGET XML): makes the client code of the Wayland protocol described in
# XML (a path under wayland-protocols' folder, e.g. staging/xdg-activation/xdg-activation-v1.xml)
# with wayland-scanner, builds it into TARGET, and lets TARGET include "<name>-client-protocol.h".
# KESTRANE_WAYLAND_PROTOCOLS is true where the scanner and the descriptions are installed.
find_program(KESTRANE_WAYLAND_SCANNER wayland-scanner)
find_package(PkgConfig REQUIRED)
pkg_get_variable(KESTRANE_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(KESTRANE_WAYLAND_SCANNER AND KESTRANE_WAYLAND_PROTOCOLS_DIR)
  set(KESTRANE_WAYLAND_PROTOCOLS TRUE)
else()
  set(KESTRANE_WAYLAND_PROTOCOLS FALSE)
endif()
function(kestrane_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(source ${KESTRANE_WAYLAND_PROTOCOLS_DIR}/${xml})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  add_custom_command(
    OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${KESTRANE_WAYLAND_SCANNER} client-header ${source} ${out}/${name}-client-protocol.h
    COMMAND ${KESTRANE_WAYLAND_SCANNER} private-code ${source} ${out}/${name}-protocol.c
    DEPENDS ${source}
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
  target_include_directories(${target} PRIVATE ${out})
endfunction()
