// The one check of every address the game opens or shares, and of the settings the store link
// is made of.
#include "platform/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qb::WebAddress::isSafe;

TEST(WebAddress, OnlyHttpsAddressesWithAHostNameAndNoUserInfoAreSafe) {
    struct Row {
        std::string address;
        bool safe;
    };
    const Row rows[] = {
        {"https://play.example.com/store/apps/details?id=com.quellbrook.game", true},
        {"HTTPS://Quellbrook.example", true},
        {"https://quellbrook.example:8443/privacy#top", true},
        {"https://localhost", true},
        {"http://quellbrook.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=com.quellbrook.game", false},
        {"ftp://quellbrook.example", false},
        {"https://user@evil.example/", false},
        {"https://quellbrook.example@evil.example/", false},
        {"https://user:pass@evil.example/", false},
        {"https://evil.example\\@quellbrook.example/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://-bad.example/", false},
        {"https://a..example/", false},
        {"https://[::1]/", false},
        {"https://a.example:/", false},
        {"https://a.example:123456/", false},
        {"https://a.example:8x/", false},
        {"https://host/with space", false},
        {"https://host/\nsecond line", false},
        {"https://host/\x7f", false},
        {" https://host", false},
        {"--help https://host", false},
        {"", false},
        {"httpsx://host", false},
        {"https://host/" + std::string(5000, 'a'), false},
    };
    for (const Row& row : rows) EXPECT_EQ(isSafe(row.address), row.safe) << row.address;
}

TEST(WebAddress, HostNamesAndReverseDomainIdentifiers) {
    for (const char* host : {"apps.quellbrook.example", "a", "x-1.example"}) EXPECT_TRUE(qb::WebAddress::isHostName(host)) << host;
    for (const char* host : {"", "evil.example/#", "a.example?x", "user@a.example", "a..b", ".a", "a.", "-a", "a-", "a b"})
        EXPECT_FALSE(qb::WebAddress::isHostName(host)) << host;
    EXPECT_FALSE(qb::WebAddress::isHostName(std::string(64, 'a')));
    for (const char* id : {"com.quellbrook.tractorfarm", "org.example.farm_2"}) EXPECT_TRUE(qb::WebAddress::isReverseDomain(id)) << id;
    for (const char* id : {"", "quellbrook", "com..x", "com.1x", "com.x&y=1", "com.x#", "com.x/y", ".com.x"})
        EXPECT_FALSE(qb::WebAddress::isReverseDomain(id)) << id;
}

TEST(WebAddress, EncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(qb::WebAddress::encodeComponent("com.quellbrook.tractor_farm-1~"), "com.quellbrook.tractor_farm-1~");
    EXPECT_EQ(qb::WebAddress::encodeComponent("a&b=c#d/e f\n"), "a%26b%3Dc%23d%2Fe%20f%0A");
    EXPECT_EQ(qb::WebAddress::encodeComponent("\xff"), "%FF");
}

} // namespace
