# Libraries follow the layers: game code sees only src/platform; the engine, the stand-ins and
# the front end implement it.
file(GLOB_RECURSE QB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
file(GLOB_RECURSE QB_SDK_SOURCES CONFIGURE_DEPENDS src/sdk/*.cpp)
file(GLOB_RECURSE QB_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
file(GLOB_RECURSE QB_DRIVER_SOURCES CONFIGURE_DEPENDS src/driver/*.cpp)
file(GLOB_RECURSE QB_AUTOPLAY_SOURCES CONFIGURE_DEPENDS src/autoplay/*.cpp)

# The build holds the line: game code is compiled against include roots that hold src/platform
# and src/game alone (links into the source tree), so an engine or stand-in header is not found.
set(QB_LAYER_ROOTS ${CMAKE_CURRENT_BINARY_DIR}/layers)
foreach(layer platform game)
  file(MAKE_DIRECTORY ${QB_LAYER_ROOTS}/${layer})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/${layer} ${QB_LAYER_ROOTS}/${layer}/${layer} SYMBOLIC)
endforeach()

# Physics on the ground plane (src/engine/physics) runs on Box2D.
find_package(box2d 2.4 REQUIRED)

add_library(qb_engine STATIC ${QB_ENGINE_SOURCES})
target_include_directories(qb_engine PUBLIC src)
target_link_libraries(qb_engine PUBLIC nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads box2d::box2d)
target_compile_definitions(qb_engine PUBLIC QB_SOURCE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                            QB_INSTALL_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/quellbrook")

# The stand-ins for the vehicle package and the ads, analytics and platform-bridge SDKs.
add_library(qb_sdk STATIC ${QB_SDK_SOURCES})
target_link_libraries(qb_sdk PUBLIC qb_engine)

# What game code may use: the declarations in src/platform, implemented by the engine and the
# stand-ins, which are linked but not seen.
add_library(qb_platform INTERFACE)
target_include_directories(qb_platform INTERFACE ${QB_LAYER_ROOTS}/platform)
target_link_libraries(qb_platform INTERFACE $<LINK_ONLY:qb_sdk> $<LINK_ONLY:qb_engine>)

add_library(qb_game STATIC ${QB_GAME_SOURCES})
target_include_directories(qb_game PUBLIC ${QB_LAYER_ROOTS}/game)
target_link_libraries(qb_game PUBLIC qb_platform)

add_library(qb_driver STATIC ${QB_DRIVER_SOURCES})
target_link_libraries(qb_driver PUBLIC qb_engine qb_sdk)

# The built-in player sees what a player sees: the engine side only, never game code.
add_library(qb_autoplay STATIC ${QB_AUTOPLAY_SOURCES})
target_link_libraries(qb_autoplay PUBLIC qb_engine qb_sdk)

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
  # Game files that must not compile, built as game code is: each must fail, and for its reason.
  # They build one at a time, as two builds in one folder would trip over each other.
  function(qb_layer_probe name source reason)
    add_library(qb_probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(qb_probe_${name} PRIVATE qb_game)
    add_test(NAME layering.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_CURRENT_BINARY_DIR} --target qb_probe_${name})
    set_tests_properties(layering.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${reason}" RESOURCE_LOCK qb_build_folder)
  endfunction()
  qb_layer_probe(GameCodeCannotIncludeTheEngine tests/layering/GameIncludesEngine.cpp
                 "engine/World.h: No such file or directory")
  qb_layer_probe(GameCodeSeesNoDataFormat tests/layering/GameUsesTheDataFormat.cpp "nlohmann.* does not name a type")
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
