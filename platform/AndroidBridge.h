#pragma once
// The stand-in of the Android bridge: the list of installed packages the package manager
// would answer, and the activity's move of its task to the back. It answers what was set (the
// desktop has no other apps) and counts the moves; only the Android identity asks it.
#include <string>
#include <vector>

namespace platform {

class AndroidBridge {
public:
    static std::vector<std::string> InstalledPackages() { return List(); }
    static void SetInstalledPackages(std::vector<std::string> packages) { List() = std::move(packages); }
    // moveTaskToBack(true): the stand-in only logs it; a desktop window stays where it is.
    static void MoveTaskToBack();
    static int MovesToBack() { return Moves(); }
    static void ResetCalls() { Moves() = 0; }

private:
    static int& Moves() {
        static int moves = 0;
        return moves;
    }
    static std::vector<std::string>& List() {
        static std::vector<std::string> list;
        return list;
    }
};

}  // namespace platform
