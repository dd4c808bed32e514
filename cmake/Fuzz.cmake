# libFuzzer targets. Configure with clang:
#   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQB_FUZZ=ON -DQB_TESTS=OFF -DQB_BENCH=OFF
# and run with the seeds (and word list), new finds going to a scratch folder:
#   build-fuzz/qb_driver_fuzz -dict=fuzz/driver.dict -max_total_time=600 SCRATCH fuzz/corpus
#   build-fuzz/qb_scene_fuzz -max_total_time=600 SCRATCH fuzz/corpus-scene
#   build-fuzz/qb_settings_fuzz -max_total_time=600 SCRATCH fuzz/corpus-settings
# tools/fuzz.sh does all three for a bounded time, as CI does.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QB_FUZZ needs clang++ (libFuzzer ships with clang)")
endif()

# Everything linking the engine is instrumented for coverage and checked by the sanitizers, so
# a finding points into the engine or the driver as well as into the harness.
target_compile_options(qb_engine PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                                        -fno-omit-frame-pointer)
target_link_options(qb_engine PUBLIC -fsanitize=address,undefined)

# One harness over `source`, linked with libFuzzer's own main and the libraries that follow.
function(qb_fuzz_target name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE tests)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE QB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
endfunction()

qb_fuzz_target(qb_driver_fuzz fuzz/DriverFuzz.cpp qb_driver)
qb_fuzz_target(qb_scene_fuzz fuzz/SceneDataFuzz.cpp qb_engine)
qb_fuzz_target(qb_settings_fuzz fuzz/SettingsFuzz.cpp qb_game qb_engine qb_sdk)
