# Libraries follow the layers: game code sees only src/platform; the engine, the stand-ins and
# the front end implement it.
file(GLOB_RECURSE QB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
file(GLOB_RECURSE QB_SDK_SOURCES CONFIGURE_DEPENDS src/sdk/*.cpp)
file(GLOB_RECURSE QB_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
file(GLOB_RECURSE QB_DRIVER_SOURCES CONFIGURE_DEPENDS src/driver/*.cpp)
file(GLOB_RECURSE QB_AUTOPLAY_SOURCES CONFIGURE_DEPENDS src/autoplay/*.cpp)

# The build holds the lines: each layer is an include root holding that one folder of src (a link
# into the source tree), so what a layer may not see is not found. Game code is compiled against
# the platform and game roots alone; the driver against the platform, the engine, its own folder
# and the stand-ins' controls (src/sdk/StandInControls.h), never the stand-ins themselves.
set(QB_LAYER_ROOTS ${CMAKE_CURRENT_BINARY_DIR}/layers)
foreach(layer platform engine game driver)
  file(MAKE_DIRECTORY ${QB_LAYER_ROOTS}/${layer})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/${layer} ${QB_LAYER_ROOTS}/${layer}/${layer} SYMBOLIC)
endforeach()
file(MAKE_DIRECTORY ${QB_LAYER_ROOTS}/controls/sdk)
file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/src/sdk/StandInControls.h ${QB_LAYER_ROOTS}/controls/sdk/StandInControls.h
     SYMBOLIC)

# Physics on the ground plane (src/engine/physics) runs on Box2D.
find_package(box2d 2.4 REQUIRED)

add_library(qb_engine STATIC ${QB_ENGINE_SOURCES})
target_include_directories(qb_engine PUBLIC ${QB_LAYER_ROOTS}/platform ${QB_LAYER_ROOTS}/engine)
target_link_libraries(qb_engine PUBLIC nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads box2d::box2d)
target_compile_definitions(qb_engine PUBLIC QB_SOURCE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                            QB_INSTALL_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/quellbrook")

# The stand-ins for the vehicle package and the ads, analytics and platform-bridge SDKs.
# Whatever links them sees the whole source tree.
add_library(qb_sdk STATIC ${QB_SDK_SOURCES})
target_include_directories(qb_sdk PUBLIC src)
target_link_libraries(qb_sdk PUBLIC qb_engine)

# The few controls the driver has over the stand-ins, which are linked but not seen.
add_library(qb_stand_in_controls INTERFACE)
target_include_directories(qb_stand_in_controls INTERFACE ${QB_LAYER_ROOTS}/controls)
target_link_libraries(qb_stand_in_controls INTERFACE qb_engine $<LINK_ONLY:qb_sdk>)

# What game code may use: the declarations in src/platform, implemented by the engine and the
# stand-ins, which are linked but not seen.
add_library(qb_platform INTERFACE)
target_include_directories(qb_platform INTERFACE ${QB_LAYER_ROOTS}/platform)
target_link_libraries(qb_platform INTERFACE $<LINK_ONLY:qb_sdk> $<LINK_ONLY:qb_engine>)

add_library(qb_game STATIC ${QB_GAME_SOURCES})
target_include_directories(qb_game PUBLIC ${QB_LAYER_ROOTS}/game)
target_link_libraries(qb_game PUBLIC qb_platform)

add_library(qb_driver STATIC ${QB_DRIVER_SOURCES})
target_include_directories(qb_driver PUBLIC ${QB_LAYER_ROOTS}/driver)
target_link_libraries(qb_driver PUBLIC qb_engine qb_stand_in_controls)

# The built-in player sees what a player sees: the engine side only, never game code.
add_library(qb_autoplay STATIC ${QB_AUTOPLAY_SOURCES})
target_link_libraries(qb_autoplay PUBLIC qb_engine qb_sdk)

# The window front end: SDL2 and OpenGL. The tests and benchmarks link it; the game binary loads
# it as a module (quellbrook-window.so) only when a window opens, so that a headless run maps
# none of the window's libraries. The module takes the engine from the binary, which exports it.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
file(GLOB QB_FRONTEND_SOURCES CONFIGURE_DEPENDS src/frontend/*.cpp)
set(QB_WINDOW_LIBRARIES SDL2::SDL2 OpenGL::GL Freetype::Freetype)
add_library(qb_frontend_objects OBJECT ${QB_FRONTEND_SOURCES} src/app/WindowRunner.cpp src/app/PacedWindow.cpp
            src/app/WindowModuleEntry.cpp)
set_target_properties(qb_frontend_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(qb_frontend_objects PRIVATE qb_engine qb_sdk qb_autoplay ${QB_WINDOW_LIBRARIES})
add_library(qb_frontend STATIC $<TARGET_OBJECTS:qb_frontend_objects>)
target_link_libraries(qb_frontend PUBLIC qb_engine qb_sdk qb_autoplay ${QB_WINDOW_LIBRARIES})

add_library(quellbrook_window MODULE $<TARGET_OBJECTS:qb_frontend_objects>)
set_target_properties(quellbrook_window PROPERTIES OUTPUT_NAME quellbrook-window PREFIX "")
target_link_libraries(quellbrook_window PRIVATE ${QB_WINDOW_LIBRARIES})

file(GLOB QB_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM QB_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/app/WindowRunner.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/app/PacedWindow.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/src/app/WindowModuleEntry.cpp)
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
