/*
 * Checks which addresses the allow list accepts and what the opener does with the verdict. The
 * first test asks the list directly about a table of addresses; the second puts a recording
 * function behind the opener and reads the refusal from a captured log.
 */
#include <gtest/gtest.h>

#include "platform/UrlAllowList.h"
#include "platform/UrlOpener.h"
#include "tests/engine/TestSupport.h"

using platform::UrlAllowList;

TEST(UrlAllowListTest, only_https_addresses_and_store_links_are_allowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // A right scheme is not enough: an https address needs a host and no user part, space or line
    // break, and a store link needs a non-empty id.
    for (const Case& c :
         {Case{"https://example.com/promo", true}, Case{"HTTPS://example.com", true},
          Case{"market://details?id=com.example.app", true}, Case{"itms-apps://apps.apple.com/x", true},
          Case{"http://example.com/", false}, Case{"javascript:alert(1)", false},
          Case{"file:///etc/passwd", false}, Case{"intent://scan#Intent;end", false},
          Case{"market://search?q=x", false}, Case{"market://details?id=", false}, Case{"https://", false},
          Case{"https://user@evil.example/", false}, Case{"https://example.com/a b", false},
          Case{"https://exa\nmple.com", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlAllowList::IsAllowed(c.url), c.allowed);
    }
}

TEST(UrlAllowListTest, the_opener_opens_an_allowed_link_and_logs_a_refused_one) {
    std::vector<std::string> opened;
    // The function writes to a local by reference, so it must be uninstalled before the test
    // returns.
    platform::UrlOpenerSeam::Install({[&](const std::string& url) { opened.push_back(url); }});
    enginetest::LogCapture log;
    platform::OpenURL("market://details?id=com.example.app");
    platform::OpenURL("javascript:alert(1)");
    platform::UrlOpenerSeam::Uninstall();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.app"});
    EXPECT_TRUE(log.Contains("refused to open \"javascript:alert(1)\""));
}
