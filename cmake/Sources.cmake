include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The window front end: SDL2 and OpenGL. The tests and benchmarks link it; the game binary loads
# it as a module (quellbrook-window.so) only when a window opens, so that a headless run maps
# none of the window's libraries. The module takes the engine from the binary, which exports it.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
file(GLOB QB_FRONTEND_SOURCES CONFIGURE_DEPENDS src/frontend/*.cpp)
set(QB_WINDOW_LIBRARIES SDL2::SDL2 OpenGL::GL Freetype::Freetype)
set(QB_WINDOW_APP_SOURCES src/app/WindowRunner.cpp src/app/PacedWindow.cpp src/app/WindowState.cpp src/app/LevelOpening.cpp
    src/app/WindowModuleEntry.cpp)
add_library(qb_frontend_objects OBJECT ${QB_FRONTEND_SOURCES} ${QB_WINDOW_APP_SOURCES})
set_target_properties(qb_frontend_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(qb_frontend_objects PRIVATE qb_engine qb_sdk qb_autoplay ${QB_WINDOW_LIBRARIES})
add_library(qb_frontend STATIC $<TARGET_OBJECTS:qb_frontend_objects>)
target_link_libraries(qb_frontend PUBLIC qb_engine qb_sdk qb_autoplay ${QB_WINDOW_LIBRARIES})

add_library(quellbrook_window MODULE $<TARGET_OBJECTS:qb_frontend_objects>)
set_target_properties(quellbrook_window PROPERTIES OUTPUT_NAME quellbrook-window PREFIX "")
target_link_libraries(quellbrook_window PRIVATE ${QB_WINDOW_LIBRARIES})

file(GLOB QB_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(TRANSFORM QB_WINDOW_APP_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE QB_WINDOW_APP_PATHS)
list(REMOVE_ITEM QB_APP_SOURCES ${QB_WINDOW_APP_PATHS})
add_executable(quellbrook src/main.cpp ${QB_APP_SOURCES})
target_link_libraries(quellbrook PRIVATE qb_game qb_driver qb_autoplay ${CMAKE_DL_LIBS})
# The engine's archives whole, so that whatever of them the module uses is in the binary.
target_link_options(quellbrook PRIVATE LINKER:--whole-archive $<TARGET_FILE:qb_engine> $<TARGET_FILE:qb_sdk>
                    $<TARGET_FILE:qb_autoplay> LINKER:--no-whole-archive)
set_target_properties(quellbrook PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(quellbrook quellbrook_window)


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
