include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The window front end: SDL2 and OpenGL, linked only into the game binary and the tests.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
file(GLOB QB_FRONTEND_SOURCES CONFIGURE_DEPENDS src/frontend/*.cpp)
add_library(qb_frontend STATIC ${QB_FRONTEND_SOURCES})
target_link_libraries(qb_frontend PUBLIC qb_engine qb_sdk SDL2::SDL2 OpenGL::GL Freetype::Freetype)

file(GLOB QB_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(quellbrook src/main.cpp ${QB_APP_SOURCES})
target_link_libraries(quellbrook PRIVATE qb_game qb_driver qb_autoplay qb_frontend)


if(QB_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB QB_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  add_executable(qb_tests ${QB_TEST_SOURCES})
  target_include_directories(qb_tests PRIVATE tests)
  target_link_libraries(qb_tests PRIVATE qb_game qb_driver qb_autoplay qb_frontend GTest::gmock GTest::gtest_main)
  target_compile_definitions(qb_tests PRIVATE QB_BINARY="$<TARGET_FILE:quellbrook>"
                                              QB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  add_dependencies(qb_tests quellbrook)
  gtest_discover_tests(qb_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  add_test(NAME layering COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/check-layering.sh ${CMAKE_CURRENT_SOURCE_DIR})
  # Files that must not compile, built as the code of `layer` is: each must fail, and for its
  # reason. They build one at a time, as two builds in one folder would trip over each other.
  function(qb_layer_probe name layer source reason)
    add_library(qb_probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(qb_probe_${name} PRIVATE ${layer})
    add_test(NAME layering.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_CURRENT_BINARY_DIR} --target qb_probe_${name})
    set_tests_properties(layering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${reason}" RESOURCE_LOCK qb_build_folder)
  endfunction()
  qb_layer_probe(GameCodeCannotIncludeTheEngine qb_game tests/layering/GameIncludesEngine.cpp
                 "engine/World.h: No such file or directory")
  qb_layer_probe(GameCodeSeesNoDataFormat qb_game tests/layering/GameUsesTheDataFormat.cpp "nlohmann.* does not name a type")
  qb_layer_probe(DriverSeesOnlyTheStandInControls qb_driver tests/layering/DriverIncludesAStandIn.cpp
                 "sdk/ads/AdsStandIn.h: No such file or directory")
  include(cmake/WebTests.cmake)
endif()

if(QB_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB QB_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  if(QB_BENCH_SOURCES)
    add_executable(qb_bench ${QB_BENCH_SOURCES})
    target_link_libraries(qb_bench PRIVATE qb_game qb_driver qb_frontend benchmark::benchmark benchmark::benchmark_main)
    # The drive autopilot of tests/support plays the field level of the sweep benchmark.
    target_include_directories(qb_bench PRIVATE tests)
  endif()
endif()

include(cmake/Install.cmake)
