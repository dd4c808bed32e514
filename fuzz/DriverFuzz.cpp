// Feeds each input to the driver line by line, as `quellbrook --headless --drive` does, over
// the test data (the DriverFarm scene and its classes). Every line must get exactly one
// well-formed answer line; anything else is a finding.
#include "DriverFarm.h"
#include "FuzzEngine.h"

#include "driver/Driver.h"

#include "engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void reject(std::string_view line, const std::string& answer, const char* why) {
    std::fprintf(stderr, "bad answer (%s)\n  line:   %.*s\n  answer: %s\n", why, static_cast<int>(line.size()), line.data(),
                 answer.c_str());
    std::abort();
}

void checkAnswer(std::string_view line, const std::string& answer) {
    if (answer.find('\n') != std::string::npos) reject(line, answer, "more than one line");
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) reject(line, answer, "not a JSON object");
    auto ok = parsed.find("ok");
    if (ok == parsed.end() || !ok->is_boolean()) reject(line, answer, "no ok flag");
    if (!ok->get<bool>()) {
        auto error = parsed.find("error");
        if (error == parsed.end() || !error->is_string() || error->get<std::string>().empty()) {
            reject(line, answer, "a refusal without an error message");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Barn::harvestsEver = 0;
    qb::Engine engine(registeredOnce<registerFarmClasses>(), fuzzOptions(QB_TEST_DATA_DIR));
    // Few frames per command, so the fuzzer spends its time on the parser and the commands.
    qb::Driver driver(engine, {.maxFramesPerCommand = 120});

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && !driver.finished()) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        checkAnswer(line, driver.answer(line));
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    }
    return 0;
}
