/*
 * Static helpers whose only shared state is the installed-package list. GetAllPackages refills
 * that list and IsPackageInstalled searches just what the last refill left, so before the first
 * refill the answer is false. ParserInt answers bad input with the caller's default, while Md5Sum
 * and CreateFile throw std::runtime_error.
 */
#include "sdk/core/KelvaraUtils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/AndroidBridge.h"
#include "platform/Identity.h"

namespace KelvaraSDK {

std::vector<std::string> KelvaraUtils::allInstalledPackages;

void KelvaraUtils::Log(std::string_view log) {
    engine::Log::Info("[KelvaraSDK]:" + std::string(log));
}

int KelvaraUtils::ParserInt(std::string_view text, int defVal) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so the plus is dropped here. A second sign is
    // refused, or "+-5" would come out as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return defVal;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text and a number out of range, such as "2147483648", set error; "12abc" reads 12 but
    // stops short of the end. Each gives defVal.
    if (error != std::errc() || end != text.data() + text.size()) return defVal;
    return value;
}

std::string KelvaraUtils::Md5Sum(std::string_view strToEncrypt) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(strToEncrypt.data(), strToEncrypt.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3a adds '3', then 'a'.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

int64_t KelvaraUtils::GetTimeStamp(bool isUtc) {
    const int64_t now = engine::WallClock::NowUnixSeconds();
    if (isUtc) return now;
    const engine::LocalDateTime local = engine::WallClock::ToLocal(now);
    // At Unix time 0 in a zone two hours ahead, the local clock shows 02:00 on day 0, giving 7200.
    // This value jumps when the zone's offset changes, so measure intervals with the UTC form.
    return engine::DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
           local.minute * 60 + local.second;
}

void KelvaraUtils::CreateFile(const std::string& filePath, const std::vector<uint8_t>& content) {
    namespace fs = std::filesystem;
    const fs::path path(filePath);
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + ec.message());
    }
    // The partial file lies in the target's own folder, so the rename stays on one file system and
    // swaps the finished file in.
    const fs::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
        // Flushing first brings errors of still buffered bytes into the stream state tested next.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(part, ec);
            throw std::runtime_error("cannot write " + filePath);
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        throw std::runtime_error("cannot replace " + filePath);
    }
}

const std::vector<std::string>& KelvaraUtils::GetAllPackages() {
    allInstalledPackages.clear();
    if (platform::Identity::IsAndroid()) allInstalledPackages = platform::AndroidBridge::InstalledPackages();
    return allInstalledPackages;
}

bool KelvaraUtils::IsPackageInstalled(std::string_view packageName) {
    return std::find(allInstalledPackages.begin(), allInstalledPackages.end(), packageName) !=
           allInstalledPackages.end();
}

}  // namespace KelvaraSDK
