#include "data/CsvReader.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

std::string Place(const std::string& source, int line, int column) {
    std::string s = source.empty() ? std::string("table") : source;
    if (line > 0) s += ", line " + std::to_string(line);
    if (column > 0) s += ", column " + std::to_string(column);
    return s;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

CsvError::CsvError(std::string source, int line, int column, const std::string& message)
    : std::runtime_error(Place(source, line, column) + ": " + message),
      mSource(std::move(source)),
      mLine(line),
      mColumn(column),
      mReason(message) {}

namespace csv {

std::vector<std::string_view> SplitLines(std::string_view text) {
    // Spreadsheet programs start a UTF-8 file with a byte-order mark; it is no part of the
    // first column's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan"; a table number starts with a digit or a point.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

std::vector<HeaderColumn> ReadHeaderA(std::string_view headerLine) {
    std::vector<HeaderColumn> columns;
    const auto cells = SplitCsvLine(headerLine);
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string_view trimmed = Trim(cells[i]);
        if (!trimmed.empty() && trimmed.front() == '#') continue;
        std::string name;
        for (char c : trimmed)
            if (!IsSpace(c)) name += c;
        bool repeated = false;
        for (auto& column : columns) {
            if (column.name == name) {
                column.index = static_cast<int>(i);  // a repeated name reads from its later column
                repeated = true;
            }
        }
        if (!repeated) columns.push_back({std::move(name), static_cast<int>(i)});
    }
    return columns;
}

void WarnShortLine(const std::string& source, int line, std::string_view text) {
    engine::Log::Error("LoadCsvRecords: " + Place(source, line, 0) + ": the line '" + std::string(text) +
                       "' has not enough fields");
}

// A table of only a header loads, for the tables that may be empty, but a designer who
// lost the rows must hear of it. Both are errors: the game's log keeps no warnings.
void WarnNoRows(const std::string& source) {
    engine::Log::Error(Place(source, 0, 0) + ": the table holds no rows");
}

void FailCell(const std::string& source, int line, int column, std::string_view columnName,
              std::string_view cell, const char* expected) {
    throw CsvError(
        source, line, column,
        "\"" + std::string(columnName) + "\" holds '" + std::string(cell) + "', expected " + expected);
}

}  // namespace csv

// Cells are cut from the start of the line. At each position the first alternative that fits:
// a comma gives an empty cell; a double quote, one or more units (a character other than a
// double quote, or two double quotes) and a closing double quote give a quoted cell holding
// the units as written; otherwise everything up to the next comma is a plain cell, quotes
// included. One comma after a cell is consumed; a comma at the very end adds no cell.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    size_t pos = 0;
    const size_t n = line.size();
    while (pos < n) {
        if (line[pos] == ',') {
            cells.emplace_back();
            ++pos;
            continue;
        }
        bool quoted = false;
        if (line[pos] == '"') {
            // Take units greedily; the greedy walk stops only at a lone quote or the end of
            // the line, and when it reached the end, give units back until a quote follows.
            std::vector<size_t> ends;
            size_t p = pos + 1;
            while (p < n) {
                if (line[p] != '"') {
                    p += 1;
                } else if (p + 1 < n && line[p + 1] == '"') {
                    p += 2;
                } else {
                    break;
                }
                ends.push_back(p);
            }
            for (size_t k = ends.size(); k-- > 0;) {
                if (ends[k] < n && line[ends[k]] == '"') {
                    cells.emplace_back(line.substr(pos + 1, ends[k] - pos - 1));
                    pos = ends[k] + 1;
                    quoted = true;
                    break;
                }
            }
        }
        if (!quoted) {
            size_t end = line.find(',', pos);
            if (end == std::string_view::npos) end = n;
            cells.emplace_back(line.substr(pos, end - pos));
            pos = end;
        }
        if (pos < n && line[pos] == ',') ++pos;
    }
    return cells;
}

const CsvRow::Cell* CsvRow::Find(std::string_view column) const {
    for (const auto& cell : mCells)
        if (cell.column == column) return &cell;
    return nullptr;
}

const CsvRow* CsvTable::Find(int key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mRows[it->second];
}

void CsvTable::Fail(const CsvRow& row, std::string_view column, const std::string& message) const {
    const auto* cell = row.Find(column);
    throw CsvError(mSource, row.line(), cell ? cell->index + 1 : 0, message);
}

int CsvTable::RequiredInt(const CsvRow& row, std::string_view column) const {
    const auto* cell = row.Find(column);
    if (!cell) Fail(row, column, "the row has no \"" + std::string(column) + "\" cell");
    auto v = csv::ParseInt(cell->text);
    if (!v) csv::FailCell(mSource, row.line(), cell->index + 1, column, cell->text, "a whole number");
    return *v;
}

double CsvTable::RequiredDouble(const CsvRow& row, std::string_view column) const {
    const auto* cell = row.Find(column);
    if (!cell) Fail(row, column, "the row has no \"" + std::string(column) + "\" cell");
    auto v = csv::ParseDouble(cell->text);
    if (!v) csv::FailCell(mSource, row.line(), cell->index + 1, column, cell->text, "a decimal number");
    return *v;
}

const std::string& CsvTable::RequiredText(const CsvRow& row, std::string_view column) const {
    const auto* cell = row.Find(column);
    if (!cell) Fail(row, column, "the row has no \"" + std::string(column) + "\" cell");
    return cell->text;
}

std::optional<int> CsvTable::OptionalInt(const CsvRow& row, std::string_view column) const {
    const auto* cell = row.Find(column);
    if (!cell || cell->text.empty()) return std::nullopt;
    auto v = csv::ParseInt(cell->text);
    if (!v) csv::FailCell(mSource, row.line(), cell->index + 1, column, cell->text, "a whole number");
    return v;
}

std::optional<double> CsvTable::OptionalDouble(const CsvRow& row, std::string_view column) const {
    const auto* cell = row.Find(column);
    if (!cell || cell->text.empty()) return std::nullopt;
    auto v = csv::ParseDouble(cell->text);
    if (!v) csv::FailCell(mSource, row.line(), cell->index + 1, column, cell->text, "a decimal number");
    return v;
}

CsvTable SimpleParseCsv(std::string_view text, const std::string& source) {
    const auto lines = csv::SplitLines(text);
    if (lines.empty()) throw CsvError(source, 1, 0, "the table is empty (no header line)");
    const auto header = SplitCsvLine(lines[0]);

    CsvTable table;
    table.mSource = source;
    for (size_t l = 1; l < lines.size(); ++l) {
        const int lineNo = static_cast<int>(l) + 1;
        const auto cells = SplitCsvLine(lines[l]);
        if (cells.empty()) throw CsvError(source, lineNo, 0, "empty line");
        auto key = csv::ParseInt(cells[0]);
        if (!key) throw CsvError(source, lineNo, 1, "the row key '" + cells[0] + "' is not a whole number");

        // Missing cells read as absent; a row cut short has lost data, so it is named. A
        // separator at the end stands for one more, empty, cell.
        const size_t given = cells.size() + (lines[l].ends_with(',') ? 1 : 0);
        if (given < header.size())
            engine::Log::Error(Place(source, lineNo, 0) + ": the line has " + std::to_string(given) +
                               " of the header's " + std::to_string(header.size()) + " cells");
        auto found = table.mIndex.find(*key);
        CsvRow* row;
        if (found == table.mIndex.end()) {
            table.mIndex.emplace(*key, table.mRows.size());
            row = &table.mRows.emplace_back();
            row->mKey = *key;
            row->mLine = lineNo;
        } else {
            row = &table.mRows[found->second];
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            const int colNo = static_cast<int>(i) + 1;
            if (i >= header.size())
                throw CsvError(source, lineNo, colNo,
                               "the line has more cells than the header has columns (" +
                                   std::to_string(header.size()) + ")");
            if (row->Find(header[i])) {
                if (row->mLine != lineNo)
                    throw CsvError(source, lineNo, 1,
                                   "the key " + std::to_string(*key) + " was already used on line " +
                                       std::to_string(row->mLine));
                throw CsvError(source, lineNo, colNo,
                               "the header names the column \"" + header[i] + "\" twice");
            }
            row->mCells.push_back({header[i], cells[i], static_cast<int>(i)});
        }
    }
    if (table.mRows.empty()) csv::WarnNoRows(source);
    return table;
}
