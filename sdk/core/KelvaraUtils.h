#pragma once
// The SDK's small static helpers: its one log line, integer parsing, the MD5 text that names
// cache files, Unix time stamps, whole-file writes and the installed-package list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KelvaraSDK {

class KelvaraUtils {
public:
    // "[KelvaraSDK]:" + log, on the engine's information log.
    static void Log(std::string_view log);
    // text as a decimal 32-bit integer (blanks around it and a leading sign allowed); defVal
    // when it does not parse whole.
    static int ParserInt(std::string_view text, int defVal);
    // The MD5 digest of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
    // Whole seconds since 1970-01-01 00:00:00: UTC, or the local wall clock read as if it were
    // UTC (Unix time plus the zone's offset). 64-bit, so it never wraps in 2038.
    static int64_t GetTimeStamp(bool isUtc);
    // Creates the folder part when missing and writes the file whole, replacing an older one;
    // throws std::runtime_error when it cannot. The old file stays until the new one is complete.
    static void CreateFile(const std::string& filePath, const std::vector<uint8_t>& content);
    // Refills and answers allInstalledPackages: the Android bridge's list on Android, empty
    // elsewhere. The next call clears and refills the same list.
    static const std::vector<std::string>& GetAllPackages();
    static bool IsPackageInstalled(std::string_view packageName);

    static std::vector<std::string> allInstalledPackages;
};

}  // namespace KelvaraSDK
