# Shared helpers for the project's targets.

function(dalvex_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()

# A logic library: rules of the business, no widgets. Without SOURCES it is
# an interface library that only passes its links on. Whether its links
# reach Qt Widgets is checked once every target of the project is known.
function(dalvex_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    dalvex_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
  # A deferred call reads its arguments when it runs: pass the name as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _dalvex_refuse_widgets [[${name}]])")
endfunction()

# The libraries a target links, public and private, without generator
# expressions other than the plain wrappers of a name.
function(_dalvex_links_of target out)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  if(passed)
    list(APPEND links ${passed})
  endif()
  set(names)
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<(LINK_ONLY|TARGET_NAME_IF_EXISTS|BUILD_INTERFACE):(.*)>$" "\\2" link "${link}")
    if(link MATCHES "^\\$<.*>:(.+)>$")
      set(link "${CMAKE_MATCH_1}")
    endif()
    if(TARGET ${link})
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      list(APPEND names ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The chain of links from target to a widget library, empty when there is none.
function(_dalvex_widget_chain target out)
  set(widgets Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt::PrintSupport Qt6::Charts Qt::Charts
              Qt6::MultimediaWidgets Qt::MultimediaWidgets)
  set(seen ${target})
  set(paths ${target})
  while(paths)
    list(POP_FRONT paths path)
    string(REPLACE " -> " ";" hops "${path}")
    list(GET hops -1 last)
    _dalvex_links_of(${last} links)
    foreach(link IN LISTS links)
      if(link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      if(link IN_LIST widgets)
        if(NOT link MATCHES "::Widgets$")
          string(APPEND link " (which brings Qt Widgets)")
        endif()
        set(${out} "${path} -> ${link}" PARENT_SCOPE)
        return()
      endif()
      list(APPEND paths "${path} -> ${link}")
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_dalvex_refuse_widgets name)
  _dalvex_widget_chain(${name} chain)
  if(chain)
    message(FATAL_ERROR "${name} is a logic library and must not reach Qt Widgets, but it does: ${chain}. "
                        "Move what needs widgets into ${name}_ui.")
  endif()
endfunction()

# Qt 6.4's test watchdog can miss the start of a test function that follows
# quickly on the last one and count on from an earlier start, at worst the
# program's: it must let a whole test program run, and still end one that
# hangs, with its stack and the name of the row it hung in, before CTest's
# own limit. About twice the slowest program on two busy cores
# (tst_databasefiles, some 125 s), so that a program grown slow shows.
set(DALVEX_TEST_WATCHDOG_MS 300000)
set(DALVEX_TEST_WATCHDOG "QTEST_FUNCTION_TIMEOUT=${DALVEX_TEST_WATCHDOG_MS}")
math(EXPR DALVEX_TEST_TIMEOUT "${DALVEX_TEST_WATCHDOG_MS} / 1000 + 60")
# A program that takes this many seconds or more is labelled slow:
# `ctest -LE slow` runs the others.
set(DALVEX_SLOW_TEST_SECONDS 60)
# The seconds each test program takes in the whole suite, as measured
# (tests/seconds.txt, written by scripts/test-seconds.sh from CTest's own
# record of a run and checked by the CI).
get_filename_component(DALVEX_TEST_SECONDS_FILE "${CMAKE_CURRENT_LIST_DIR}/../tests/seconds.txt" ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DALVEX_TEST_SECONDS_FILE}")
file(STRINGS "${DALVEX_TEST_SECONDS_FILE}" DALVEX_TEST_SECONDS REGEX "^[A-Za-z0-9_]+ [0-9]+$")

# A test program, registered with CTest and run without a window system.
# LOCKS names shared test services (such as the CUPS queues) that the test
# must not use at the same time as another test. DISPLAYS (such as
# 1024x768) registers the program once per display size, named
# name_WIDTHxHEIGHT, each run on a display of exactly that size. How long a
# run takes comes from tests/seconds.txt: CTest starts the longest first,
# and one of DALVEX_SLOW_TEST_SECONDS or more is labelled slow.
function(dalvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LOCKS;DISPLAYS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "dalvex_test(${name}): unknown ${ARG_UNPARSED_ARGUMENTS}. A test's seconds are measured, "
                        "not written: run the suite, then scripts/test-seconds.sh.")
  endif()
  set(seconds "")
  foreach(line IN LISTS DALVEX_TEST_SECONDS)
    if(line MATCHES "^${name} ([0-9]+)$")
      set(seconds ${CMAKE_MATCH_1})
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport testsupport_start Qt6::Test ${ARG_LINKS})
  dalvex_warnings(${name})
  set(runs "")
  if(ARG_DISPLAYS)
    foreach(display IN LISTS ARG_DISPLAYS)
      string(REPLACE "x" ";" sides "${display}")
      list(GET sides 0 width)
      list(GET sides 1 height)
      set(config "${CMAKE_CURRENT_BINARY_DIR}/display-${display}.json")
      # No window frames: a window maximized on the display is exactly as
      # large as the display.
      file(WRITE "${config}" "{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"${display}\", "
                             "\"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96}]}\n")
      add_test(NAME ${name}_${display} COMMAND ${name})
      set_tests_properties(${name}_${display} PROPERTIES ENVIRONMENT
                           "QT_QPA_PLATFORM=offscreen:configfile=${config};${DALVEX_TEST_WATCHDOG}")
      list(APPEND runs ${name}_${display})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${DALVEX_TEST_WATCHDOG}")
    set(runs ${name})
  endif()
  set_tests_properties(${runs} PROPERTIES TIMEOUT ${DALVEX_TEST_TIMEOUT})
  if(seconds)
    set_tests_properties(${runs} PROPERTIES COST ${seconds})
    if(seconds GREATER_EQUAL DALVEX_SLOW_TEST_SECONDS)
      set_tests_properties(${runs} PROPERTIES LABELS slow)
    endif()
  endif()
  if(ARG_LOCKS)
    set_tests_properties(${runs} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
endfunction()
