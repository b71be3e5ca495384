/*
 * Decides by the text of an address alone whether it may be opened, and logs those it turns down.
 */
#include "platform/UrlAllowList.h"

#include <cctype>
#include <string>

#include "engine/Log.h"

namespace platform {

namespace {
// The prefix must be given in lower case, as only the text is lowered. The cast matters because
// tolower is undefined for negative char values.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlAllowList::IsAllowed(std::string_view url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;  // no blanks or control characters anywhere
    if (StartsNoCase(url, "https://")) {
        const std::string_view rest = url.substr(8);
        const size_t end = rest.find_first_of("/?#");
        // The authority ends at the first slash, question mark or hash, or at the end of the text.
        // After the scheme, "host/x@y" passes because the @ is in the path, while "x@host" is
        // refused.
        const std::string_view authority = rest.substr(0, end);
        // A host is needed, and no user part that could disguise it.
        return !authority.empty() && authority.find('@') == std::string_view::npos;
    }
    for (std::string_view store : {"market://details?id=", "itms-apps://", "itms-appss://"})
        if (StartsNoCase(url, store) && url.size() > store.size()) return true;
    return false;
}

bool UrlAllowList::Check(std::string_view url, std::string_view asker) {
    if (IsAllowed(url)) return true;
    engine::Log::Warning("refused to open \"" + std::string(url) + "\" (" + std::string(asker) +
                         "): only https addresses and store links are opened");
    return false;
}

}  // namespace platform
