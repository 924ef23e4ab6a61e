# Shared helpers for the project's targets.

function(dalvex_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()

# A logic library: rules of the business, no widgets. Linking Qt6::Widgets
# into one of these is refused at configure time.
function(dalvex_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib STREQUAL "Qt6::Widgets")
      message(FATAL_ERROR "${name} is a logic library and must not link Qt6::Widgets")
    endif()
  endforeach()
  dalvex_warnings(${name})
endfunction()

# A test program, registered with CTest and run without a window system.
# LOCKS names shared test services (such as the CUPS queues) that the test
# must not use at the same time as another test.
function(dalvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LOCKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport Qt6::Test ${ARG_LINKS})
  dalvex_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=120000" TIMEOUT 600)
  if(ARG_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
endfunction()
