# The browser tests (tools/web-test.sh) in headless Chromium: the page with a stand-in for the
# game, the web build played by touch, each of its inputs, its preference store, and that its
# failures are caught. The web
# build does not change with the desktop's build type, so they run in the default build's suite
# alone; the others list them as skipped, saying why.
find_program(QB_CHROMIUM chromium)
find_program(QB_NODE node)
set(QB_WEB_SKIP "")
if(QB_SANITIZE)
  set(QB_WEB_SKIP "the browser tests do not run under the sanitizer build; the default build's suite runs them")
elseif(NOT CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(QB_WEB_SKIP "the browser tests run in the default build's suite only (RelWithDebInfo)")
elseif(NOT QB_CHROMIUM OR NOT QB_NODE)
  set(QB_WEB_SKIP "no chromium or node (Debian packages chromium and nodejs; tools/install-deps.sh installs them)")
endif()
foreach(test build page play input store failures)
  add_test(NAME web.${test} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/web-test.sh ${test} "${QB_WEB_SKIP}")
  set_tests_properties(web.${test} PROPERTIES SKIP_RETURN_CODE 77
                       ENVIRONMENT "QB_CHROMIUM=${QB_CHROMIUM};QB_WEB_PICTURES=${CMAKE_CURRENT_BINARY_DIR}")
endforeach()
# The web build is brought up to date once, before the tests that play it: two builds at once in
# one folder would trip over each other. Building it from nothing takes minutes.
set_tests_properties(web.build PROPERTIES FIXTURES_SETUP qb_web_build TIMEOUT 1800)
set_tests_properties(web.play web.input web.store web.failures PROPERTIES FIXTURES_REQUIRED qb_web_build)
# The desktop game reads the level's road for the test's driver.
set_property(TEST web.play APPEND PROPERTY ENVIRONMENT "QB_BINARY=$<TARGET_FILE:quellbrook>")
set_tests_properties(web.play PROPERTIES TIMEOUT 1800)
set_tests_properties(web.store PROPERTIES TIMEOUT 900)
