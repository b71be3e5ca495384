#pragma once
// The two readers of the game's comma-separated tables. Reader A (LoadCsvRecords) fills
// record fields by header name; reader B (SimpleParseCsv) answers rows keyed by their first
// cell for a table's own loader. Both cut lines with SplitCsvLine. Every reading error is a
// CsvError naming the table, the line and the column, so a broken table stops start-up
// with a message a designer can act on.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Log.h"

// A table that cannot be read. line and column count from 1; 0 when not known.
class CsvError : public std::runtime_error {
public:
    CsvError(std::string source, int line, int column, const std::string& message);
    const std::string& source() const { return mSource; }
    int line() const { return mLine; }
    int column() const { return mColumn; }
    // The message without the place.
    const std::string& reason() const { return mReason; }

private:
    std::string mSource;
    int mLine;
    int mColumn;
    std::string mReason;
};

namespace csv {

// The table text cut into lines at CR LF, LF or CR; a break at the very end adds no line.
// A UTF-8 byte-order mark at the start is dropped.
std::vector<std::string_view> SplitLines(std::string_view text);

// Whole number: optional sign and decimal digits, surrounding white space allowed.
std::optional<int> ParseInt(std::string_view text);
// Decimal number with "." as decimal point and an optional exponent, whatever the locale;
// surrounding white space allowed. Infinity and NaN are not numbers here.
std::optional<double> ParseDouble(std::string_view text);

std::string_view Trim(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace csv

// Cuts one line into cells by the tables' quoting rule (see the .cpp for the rule itself).
std::vector<std::string> SplitCsvLine(std::string_view line);

class CsvTable;
// Reader B: rows keyed by the whole number in their first cell, in line order.
CsvTable SimpleParseCsv(std::string_view text, const std::string& source = "");

// One row of reader B: cells under their column names, in cell order, with where they came from.
class CsvRow {
public:
    struct Cell {
        std::string column;
        std::string text;
        int index;  // 0-based column index
    };

    int key() const { return mKey; }
    int line() const { return mLine; }
    const std::vector<Cell>& cells() const { return mCells; }
    // The cell under this exact column name, or null when the row has none.
    const Cell* Find(std::string_view column) const;
    bool Has(std::string_view column) const { return Find(column) != nullptr; }

private:
    friend class CsvTable;
    friend CsvTable SimpleParseCsv(std::string_view, const std::string&);
    int mKey = 0;
    int mLine = 0;
    std::vector<Cell> mCells;
};

// Reader B's answer: rows by key, in line order, plus the table's name for error messages.
class CsvTable {
public:
    const std::string& source() const { return mSource; }
    const std::vector<CsvRow>& rows() const { return mRows; }
    const CsvRow* Find(int key) const;
    size_t size() const { return mRows.size(); }

    // Required cells of a row; a missing column or a bad number is a CsvError at that cell.
    int RequiredInt(const CsvRow& row, std::string_view column) const;
    double RequiredDouble(const CsvRow& row, std::string_view column) const;
    const std::string& RequiredText(const CsvRow& row, std::string_view column) const;
    // Optional numbered cells: absent or empty answers nothing; a bad number is a CsvError.
    std::optional<int> OptionalInt(const CsvRow& row, std::string_view column) const;
    std::optional<double> OptionalDouble(const CsvRow& row, std::string_view column) const;

    // An error at a row's cell (column 0 when the column is absent from the row).
    [[noreturn]] void Fail(const CsvRow& row, std::string_view column, const std::string& message) const;

private:
    friend CsvTable SimpleParseCsv(std::string_view, const std::string&);
    std::string mSource;
    std::vector<CsvRow> mRows;
    std::unordered_map<int, size_t> mIndex;
};

// How a record type tells reader A about its fields. A field of another kind (a list, a
// vector) is named with nullptr: a column of that name cannot be read into it.
template <class T>
struct CsvField {
    const char* name;
    std::variant<int T::*, float T::*, double T::*, std::string T::*, std::nullptr_t> member;
};

namespace csv {

// Reader A's header: column names (trimmed, white space removed, "#" columns left out) to
// their last index, in the order the names first appeared.
struct HeaderColumn {
    std::string name;
    int index;
};
std::vector<HeaderColumn> ReadHeaderA(std::string_view headerLine);
void WarnShortLine(const std::string& source, int line, std::string_view text);
void WarnNoRows(const std::string& source);
[[noreturn]] void FailCell(const std::string& source, int line, int column, std::string_view columnName,
                           std::string_view cell, const char* expected);

}  // namespace csv

// Reader A's answer with what a loader needs to check it: the header, and for each record
// its line and which of T's fields the line set.
template <class T>
struct CsvRecords {
    struct Record {
        T value;
        int line;
        std::vector<bool> set;  // by index into T::CsvFields()
    };
    std::string source;
    std::vector<csv::HeaderColumn> header;
    std::vector<Record> rows;

    // Fails at the first record that did not set the field, or when no column names it.
    void Require(std::string_view field) const;
};

// Reader A in full; LoadCsvRecords below answers only the records.
template <class T>
CsvRecords<T> LoadCsvRecordsDetailed(std::string_view text, const std::string& source = "") {
    const auto lines = csv::SplitLines(text);
    if (lines.empty()) throw CsvError(source, 1, 0, "the table is empty (no header line)");
    CsvRecords<T> out;
    out.source = source;
    out.header = csv::ReadHeaderA(lines[0]);
    const auto& header = out.header;

    // Resolve each column to a field once; -1 for a column no field matches.
    const auto& fields = T::CsvFields();
    std::vector<int> fieldOf(header.size(), -1);
    for (size_t c = 0; c < header.size(); ++c) {
        for (size_t f = 0; f < std::size(fields); ++f) {
            if (csv::EqualsIgnoreCase(header[c].name, fields[f].name)) {
                fieldOf[c] = static_cast<int>(f);
                break;
            }
        }
    }

    for (size_t l = 1; l < lines.size(); ++l) {
        const int lineNo = static_cast<int>(l) + 1;
        const auto cells = SplitCsvLine(lines[l]);
        typename CsvRecords<T>::Record rec{T{}, lineNo, std::vector<bool>(std::size(fields), false)};
        T& record = rec.value;
        bool anySet = false;
        for (size_t c = 0; c < header.size(); ++c) {
            const auto& column = header[c];
            if (column.index >= static_cast<int>(cells.size())) {
                csv::WarnShortLine(source, lineNo, lines[l]);
                continue;
            }
            if (fieldOf[c] < 0) continue;
            const std::string& cell = cells[column.index];
            const auto& field = fields[fieldOf[c]];
            const int colNo = column.index + 1;
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, std::nullptr_t>) {
                        csv::FailCell(source, lineNo, colNo, column.name, cell,
                                      "nothing: this field is worked out by the game, not read");
                    } else if constexpr (std::is_same_v<M, std::string T::*>) {
                        record.*member = cell;
                    } else if constexpr (std::is_same_v<M, int T::*>) {
                        auto v = csv::ParseInt(cell);
                        if (!v) csv::FailCell(source, lineNo, colNo, column.name, cell, "a whole number");
                        record.*member = *v;
                    } else {
                        auto v = csv::ParseDouble(cell);
                        if (!v) csv::FailCell(source, lineNo, colNo, column.name, cell, "a decimal number");
                        using V = std::remove_reference_t<decltype(record.*member)>;
                        record.*member = static_cast<V>(*v);
                    }
                },
                field.member);
            rec.set[fieldOf[c]] = true;
            anySet = true;
        }
        if (anySet) out.rows.push_back(std::move(rec));
    }
    if (out.rows.empty()) csv::WarnNoRows(source);
    return out;
}

template <class T>
void CsvRecords<T>::Require(std::string_view field) const {
    const auto& fields = T::CsvFields();
    size_t f = 0;
    while (f < std::size(fields) && fields[f].name != field) ++f;
    int column = -1;
    for (const auto& h : header)
        if (csv::EqualsIgnoreCase(h.name, field)) column = h.index;
    if (f == std::size(fields) || column < 0)
        throw CsvError(source, 1, 0, "the table has no \"" + std::string(field) + "\" column");
    for (const auto& row : rows)
        if (!row.set[f])
            throw CsvError(source, row.line, column + 1,
                           "the line has no \"" + std::string(field) + "\" cell");
}

// Reader A: one T per data line that sets at least one field. T gives its fields with a
// static CsvFields() answering a container of CsvField<T>.
template <class T>
std::vector<T> LoadCsvRecords(std::string_view text, const std::string& source = "") {
    auto detailed = LoadCsvRecordsDetailed<T>(text, source);
    std::vector<T> result;
    result.reserve(detailed.rows.size());
    for (auto& row : detailed.rows) result.push_back(std::move(row.value));
    return result;
}
