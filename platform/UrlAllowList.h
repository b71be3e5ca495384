#pragma once
// The one rule for addresses that come from outside (remote settings, catalogues): only https
// addresses and store links are opened. Everything else is refused with a log line.
#include <string_view>

namespace platform {

class UrlAllowList {
public:
    static bool IsAllowed(std::string_view url);
    // IsAllowed, logging the refusal with what asked (for example "forced redirect").
    static bool Check(std::string_view url, std::string_view asker);
};

}  // namespace platform
