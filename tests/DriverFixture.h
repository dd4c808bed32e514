/*
 * Sends command lines to a driver and parses its JSON answers, so a test states only the line and
 * what it expects. SetUp registers the classes, start builds the engine and then the driver on top
 * of it, and the helpers all go through send. The farm fixture runs that whole sequence before
 * each test.
 */
#pragma once
// Fixtures for the driver tests: a driver over the test data folder, with the DriverFarm
// classes registered; DriverFarmTest also has the DriverFarm scene loaded.
#include "DriverFarm.h"
#include "support/EngineFixture.h"

#include "driver/Driver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

class DriverTest : public EngineFixture {
protected:
    void SetUp() override {
        registerFarmClasses(classes);
    }
    // SetUp does not call this, so a test may choose its own data folder; until it runs there is
    // no driver to send to.
    void start(std::filesystem::path dataDir = QB_TEST_DATA_DIR) {
        startEngine(std::move(dataDir));
        driver = std::make_unique<qb::Driver>(*engine);
    }
    void TearDown() override {
        // The driver was built on the engine, so it goes first.
        driver.reset();
        EngineFixture::TearDown();
    }

    nlohmann::json send(std::string_view line) { return nlohmann::json::parse(driver->answer(line)); }
    nlohmann::json ok(std::string_view line) {
        nlohmann::json answer = send(line);
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
        return answer;
    }
    std::string refused(std::string_view line) {
        nlohmann::json answer = send(line);
        EXPECT_EQ(answer["ok"], false) << line << " -> " << answer.dump();
        EXPECT_EQ(answer.size(), 2u) << "a refusal holds ok and error only: " << answer.dump();
        return answer.value("error", "");
    }
    nlohmann::json value(std::string_view field) { return ok("field " + std::string(field))["value"]; }
    std::uint64_t idOf(std::string_view ref) { return ok("get \"" + std::string(ref) + "\"")["id"].get<std::uint64_t>(); }

    std::unique_ptr<qb::Driver> driver;
};

class DriverFarmTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        start();
        ok("load DriverFarm");
        // Drops what loading logged, so tests can count their own lines exactly.
        engine->log().takeNew();
    }
};
