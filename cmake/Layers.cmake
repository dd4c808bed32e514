# The game's libraries, for the desktop and the web build alike. They follow the layers: game
# code sees only src/platform; the engine, the stand-ins and the front end implement it.
get_filename_component(QB_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(GLOB_RECURSE QB_ENGINE_SOURCES CONFIGURE_DEPENDS ${QB_ROOT}/src/engine/*.cpp)
file(GLOB_RECURSE QB_SDK_SOURCES CONFIGURE_DEPENDS ${QB_ROOT}/src/sdk/*.cpp)
file(GLOB_RECURSE QB_GAME_SOURCES CONFIGURE_DEPENDS ${QB_ROOT}/src/game/*.cpp)
file(GLOB_RECURSE QB_DRIVER_SOURCES CONFIGURE_DEPENDS ${QB_ROOT}/src/driver/*.cpp)
file(GLOB_RECURSE QB_AUTOPLAY_SOURCES CONFIGURE_DEPENDS ${QB_ROOT}/src/autoplay/*.cpp)

# The build holds the lines: each layer is an include root holding that one folder of src (a link
# into the source tree), so what a layer may not see is not found. Game code is compiled against
# the platform and game roots alone; the driver against the platform, the engine, its own folder
# and the stand-ins' controls (src/sdk/StandInControls.h), never the stand-ins themselves.
set(QB_LAYER_ROOTS ${CMAKE_CURRENT_BINARY_DIR}/layers)
foreach(layer platform engine game driver)
  file(MAKE_DIRECTORY ${QB_LAYER_ROOTS}/${layer})
  file(CREATE_LINK ${QB_ROOT}/src/${layer} ${QB_LAYER_ROOTS}/${layer}/${layer} SYMBOLIC)
endforeach()
file(MAKE_DIRECTORY ${QB_LAYER_ROOTS}/controls/sdk)
file(CREATE_LINK ${QB_ROOT}/src/sdk/StandInControls.h ${QB_LAYER_ROOTS}/controls/sdk/StandInControls.h
     SYMBOLIC)

# Physics on the ground plane (src/engine/physics) runs on Box2D (the web build brings its own).
if(NOT TARGET box2d::box2d)
  find_package(box2d 2.4 REQUIRED)
endif()

add_library(qb_engine STATIC ${QB_ENGINE_SOURCES})
target_include_directories(qb_engine PUBLIC ${QB_LAYER_ROOTS}/platform ${QB_LAYER_ROOTS}/engine)
target_link_libraries(qb_engine PUBLIC nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads box2d::box2d)
target_compile_definitions(qb_engine PUBLIC QB_SOURCE_DATA_DIR="${QB_ROOT}/data"
                                            QB_INSTALL_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/quellbrook")

# The stand-ins for the vehicle package and the ads, analytics and platform-bridge SDKs.
# Whatever links them sees the whole source tree.
add_library(qb_sdk STATIC ${QB_SDK_SOURCES})
target_include_directories(qb_sdk PUBLIC ${QB_ROOT}/src)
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
