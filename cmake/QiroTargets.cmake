# Every subsystem folder has a logic library (QtCore/QtGui only) and a window library on top of it
# (Widgets). A logic library finds a stand-in for Qt Widgets' and Qt Print Support's global headers
# first on its include path, so including any window header there stops the build.

set(QIRO_SEM_JANELAS ${CMAKE_CURRENT_LIST_DIR}/sem-janelas)

function(qiro_without_windows target)
  target_include_directories(${target} BEFORE PRIVATE ${QIRO_SEM_JANELAS})
endfunction()

function(qiro_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPENDS)
    if(dep MATCHES "_ui$" OR dep MATCHES "Widgets")
      message(FATAL_ERROR "logic library ${name} must not depend on the window library ${dep}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPENDS})
  qiro_without_windows(${name})
endfunction()

function(qiro_window_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_DEPENDS})
endfunction()

# The libraries a target links, followed through every library it names.
function(qiro_linked_libraries target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(l IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      list(APPEND pending ${l})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# An executable over the logic libraries only (the command line): naming a window library, even
# through another library, stops the configuration.
function(qiro_logic_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  qiro_without_windows(${name})
  qiro_linked_libraries(${name} linked)
  foreach(lib IN LISTS linked)
    if(lib MATCHES "_ui$" OR lib MATCHES "Widgets|PrintSupport")
      message(FATAL_ERROR "${name} must link logic libraries only, but reaches ${lib}")
    endif()
  endforeach()
endfunction()

# One GoogleTest executable per test folder; window tests run offscreen (the test main sees to it).
# The template databases are built once per ctest run, in a folder every test process shares (see
# tests/support).
set(QIRO_TEST_TEMPLATES ${CMAKE_BINARY_DIR}/test-templates)
set(QIRO_TEST_KINDS unit db window process network)

# After each build the executable's tests are listed and registered with ctest one test suite per
# process (a process per TEST would start Qt and the embedded engine hundreds of times), each with
# exactly one label saying what it touches, so `ctest -L unit` runs the quick ones alone:
#   unit     nothing outside the process: no database, no window, no other process
#   db       databases, no window
#   window   widgets
#   process  starts the program's executables, or signals
#   network  a Firebird server on loopback
# LABELS is the kind of the executable's tests; UNIT, DB, WINDOW, PROCESS and NETWORK name, as
# GoogleTest filters (Suite.* or Suite.Test, * and ? as wildcards), the tests of another kind; a
# test named in full takes that kind over a pattern that also matches it. A
# suite whose tests are of two kinds runs as one process per kind. ALONE names tests that leave the
# process unfit for the tests after them (a signal's flag, the network namespace): each runs in a
# process of its own.
# Every registered test has a time limit, so a test stalled on a lock ends as a failure instead of
# holding the suite; a failing test is named in its process's output (ctest --output-on-failure).
function(qiro_test name)
  cmake_parse_arguments(ARG "" "LABELS" "SOURCES;DEPENDS;UNIT;DB;WINDOW;PROCESS;NETWORK;ALONE" ${ARGN})
  if(NOT ARG_LABELS IN_LIST QIRO_TEST_KINDS)
    message(FATAL_ERROR "qiro_test(${name}): LABELS must be one of ${QIRO_TEST_KINDS}, not '${ARG_LABELS}'")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qiro_test_support ${ARG_DEPENDS} GTest::gtest GTest::gmock)

  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  set(kinds "")
  foreach(kind IN LISTS QIRO_TEST_KINDS)
    string(TOUPPER ${kind} upper)
    string(JOIN ":" patterns ${ARG_${upper}})
    list(APPEND kinds "-DKIND_${kind}=${patterns}")
  endforeach()
  string(JOIN ":" alone ${ARG_ALONE})
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
      -DEXECUTABLE=$<TARGET_FILE:${name}> -DTESTS_FILE=${tests_file} -DDEFAULT_KIND=${ARG_LABELS}
      ${kinds} -DALONE=${alone} -DTEMPLATES=${QIRO_TEST_TEMPLATES}
      -P ${PROJECT_SOURCE_DIR}/cmake/QiroTestGroups.cmake
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
