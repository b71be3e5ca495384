/*
 * Answers setting lookups from the platform's remote settings until a downloaded table takes over.
 * EngineRemoteConfig::GetValue passes each "ad_provider" value to Check, which either notes that
 * the service works or counts a retry and finally starts the download. FetchFromCDN hands the
 * delivered text to ApplyTable, which parses it and switches the source. The rows, the source flag
 * and the retry counters are static, so all providers share them, while ready and isAvailable
 * belong to one provider. Init must run first, or GetValue answers "".
 */
#include "sdk/core/RemoteConfigProvider.h"

#include <algorithm>
#include <cctype>

#include "engine/Time.h"
#include "platform/Hosts.h"
#include "platform/RemoteSettings.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

namespace {

// One line of the table: fields split at commas outside double quotes; a quoted field keeps
// its commas, and a doubled quote inside it stays two quote characters.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    // The line a,"b,c",d gives a / b,c / d. The last field has no comma after it and is added
    // behind the loop, so even an empty line yields one empty field.
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += "\"\"";
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

// Drops all white space and lowers the case, so " Key " in a header still matches "key".
std::string HeaderName(std::string cell) {
    std::erase_if(cell, [](unsigned char c) { return std::isspace(c); });
    std::transform(cell.begin(), cell.end(), cell.begin(), [](unsigned char c) { return std::tolower(c); });
    return cell;
}

}  // namespace

std::string RemoteConfigProvider::GetValue(const std::string&) {
    return "";
}

std::string RemoteConfigProvider::GetValueFromCache(const std::string& key) const {
    for (const auto& row : sConfigs)
        if (row.key == key) return row.value;
    return "";
}

std::string RemoteConfigProvider::TableUrl() {
    return platform::Hosts::AssetHost() + "/kelvara/unity_remote_config/" + platform::Hosts::BundleId() +
           ".csv";
}

void RemoteConfigProvider::FetchFromCDN() {
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader) return;
    // The callback captures nothing and ApplyTable is static, so a late delivery does not depend
    // on this provider still existing.
    downloader->DownloadContent(TableUrl(), 0, 3, [](const std::string& text) { ApplyTable(text); });
}

std::optional<std::vector<RemoteConfigObject>> RemoteConfigProvider::ParseTable(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Using <= lets the text after the last line break count as a line, even an empty one. Empty
    // text therefore gives one empty header line, which is refused below as naming no column.
    // Lines are cut before quotes are looked at, so a quoted field cannot span two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // A UTF-8 byte order mark would otherwise stick to the first header name and keep it from
    // matching.
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
    if (lines.empty()) return std::nullopt;
    // Column i of the header names which field it fills; -1 names none.
    std::vector<int> columns;
    bool any = false;
    for (const std::string& cell : SplitCsvLine(lines[0])) {
        const std::string name = HeaderName(cell);
        int field = -1;
        if (!name.empty() && name[0] != '#') {
            // The order here is the numbering used by the switch below; change both together.
            static const char* kNames[] = {"key", "type", "value", "segment", "priority"};
            for (int f = 0; f < 5; ++f)
                if (name == kNames[f]) field = f;
        }
        any = any || field >= 0;
        columns.push_back(field);
    }
    if (!any) return std::nullopt;
    std::vector<RemoteConfigObject> rows;
    for (size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const auto fields = SplitCsvLine(lines[n]);
        RemoteConfigObject row;
        bool filled = false;
        // Fields beyond the header are ignored, and a short row leaves its remaining members
        // empty.
        for (size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
            std::string* slot = nullptr;
            switch (columns[i]) {
                case 0:
                    slot = &row.key;
                    break;
                case 1:
                    slot = &row.type;
                    break;
                case 2:
                    slot = &row.value;
                    break;
                case 3:
                    slot = &row.segment;
                    break;
                case 4:
                    slot = &row.priority;
                    break;
                default:
                    break;
            }
            if (slot) {
                *slot = fields[i];
                filled = true;
            }
        }
        // A row that reached no known column is dropped; a header with no rows below it still
        // gives a valid, empty table.
        if (!filled) continue;
        if (fields.size() < columns.size())
            KelvaraUtils::Log("RemoteConfig table line " + std::to_string(n + 1) +
                              " has fewer fields than its header");
        rows.push_back(std::move(row));
    }
    return rows;
}

bool RemoteConfigProvider::ApplyTable(const std::string& text) {
    auto rows = ParseTable(text);
    if (!rows) {
        KelvaraUtils::Log("RemoteConfig table cannot be read; the settings stay as they were");
        return false;
    }
    // The rows are replaced only after the whole text has parsed, so a bad delivery leaves the
    // earlier table in use.
    sConfigs = std::move(*rows);
    sIsFromCDN = true;
    return true;
}

void RemoteConfigProvider::ResetForTest() {
    sConfigs.clear();
    sIsFromCDN = false;
}

void EngineRemoteConfig::Init() {
    // Shared by all providers, so a repeated Init does not add the log listener again.
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        platform::RemoteSettings::UpdatedNotice().AddListener(
            [] { KelvaraUtils::Log("EngineRemoteConfig the remote settings were updated"); });
    }
    setReady(true);
}

std::string EngineRemoteConfig::GetValue(const std::string& key) {
    if (!ready()) return "";
    std::string value = platform::RemoteSettings::GetString(key);
    // Once loaded, the table overrides the service even for a key it lacks, which then reads as
    // "".
    if (isFromCDN()) {
        value = GetValueFromCache(key);
    } else if (!isAvailable && key == "ad_provider") {
        Check(value);
    }
    KelvaraUtils::Log("EngineRemoteConfig GetValue key = " + key + ", value = " + value +
                      ", ready = " + (ready() ? "True" : "False"));
    return value;
}

void EngineRemoteConfig::Check(const std::string& value) {
    if (isAvailable) return;
    if (!value.empty()) {
        isAvailable = true;
        return;
    }
    // Tested before the wait, so after the fifth count the very next empty ask fetches without a
    // further delay.
    if (retryTimes >= maxRetryTimes) {
        FetchFromCDN();
        return;
    }
    const double now = engine::Time::time();
    // A start time of 0 means no wait is running. With a delay of 3, an empty ask at 10 s counts
    // and starts the wait, one at 12 s does nothing, one at 13 s just ends the wait, and the ask
    // after that counts again. No timer drives this; it advances only when "ad_provider" is asked
    // for.
    if (retryStartTime != 0) {
        if (now - retryStartTime >= retryDelay) retryStartTime = 0;
        return;
    }
    ++retryTimes;
    retryStartTime = now;
}

void EngineRemoteConfig::ResetForTest() {
    retryTimes = 0;
    retryStartTime = 0;
}

}  // namespace KelvaraSDK
