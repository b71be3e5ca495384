#pragma once
// The platform's URL opener: store pages and https addresses. A desktop has no store, so
// app/ installs an opener that only logs; tests install one that writes the address down.
#include <functional>
#include <string>

#include "engine/Seam.h"

namespace platform {

struct UrlOpener {
    static constexpr const char* seamName = "platform::UrlOpener";
    std::function<void(const std::string& url)> openURL;
};
using UrlOpenerSeam = engine::Seam<UrlOpener>;

// The store id of the game itself, for its store page.
inline constexpr const char* kPackageId = "com.tidemoor.solitaire";

inline void OpenURL(const std::string& url) {
    UrlOpenerSeam::Call<&UrlOpener::openURL>(url);
}

}  // namespace platform
