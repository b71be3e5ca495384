#pragma once
// The stand-in of the Android bridge: the list of installed packages the package manager
// would answer. It answers what was set (the desktop has no other apps); only the Android
// identity asks it.
#include <string>
#include <vector>

namespace platform {

class AndroidBridge {
public:
    static std::vector<std::string> InstalledPackages() { return List(); }
    static void SetInstalledPackages(std::vector<std::string> packages) { List() = std::move(packages); }

private:
    static std::vector<std::string>& List() {
        static std::vector<std::string> list;
        return list;
    }
};

}  // namespace platform
