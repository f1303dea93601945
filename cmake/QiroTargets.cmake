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
# Every test has a time limit, so a test stalled on a lock ends as a failure instead of holding
# the suite.
# The template databases are built once per ctest run, in a folder every test process shares (see
# tests/support).
set(QIRO_TEST_TEMPLATES ${CMAKE_BINARY_DIR}/test-templates)

function(qiro_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qiro_test_support ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QIRO_TEST_TEMPLATES=${QIRO_TEST_TEMPLATES}"
      FIXTURES_REQUIRED modelos
      TIMEOUT 300
      LABELS "${ARG_LABELS}")
endfunction()
