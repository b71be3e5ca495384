#pragma once
// The platform's URL opener: store pages and https addresses. A desktop has no store, so
// app/ installs an opener that only logs; tests install one that writes the address down.
// Every address passes the allow-list first (platform/UrlAllowList.h); a refused one is logged
// and never reaches the opener.
#include <functional>
#include <string>

#include "engine/Seam.h"
#include "platform/UrlAllowList.h"

namespace platform {

struct UrlOpener {
    static constexpr const char* seamName = "platform::UrlOpener";
    std::function<void(const std::string& url)> openURL;
};
using UrlOpenerSeam = engine::Seam<UrlOpener>;

// The store id of the game itself, for its store page.
inline constexpr const char* kPackageId = "com.tidemoor.solitaire";

inline void OpenURL(const std::string& url) {
    if (!UrlAllowList::Check(url, "open")) return;
    UrlOpenerSeam::Call<&UrlOpener::openURL>(url);
}

}  // namespace platform
