// The two table readers: the cell rule, reader A's header matching and warnings, reader B's
// row rules, and that every reading error names the line and column.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "tests/data/CaseNames.h"
#include "tests/data/DataTestSupport.h"

namespace {

// A case passes only if the cut gives exactly these cells in this order, so an empty cell must be
// written as "" and a line without cells as {}.
struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> cells;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as SplitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitCsvLineCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLineCases, CutsCellsByTheQuotingRule) {
    EXPECT_EQ(SplitCsvLine(GetParam().line), GetParam().cells) << "line: " << GetParam().line;
}

// A comma ends a cell rather than separating two, so "1,2," gives two cells and "1,2,," a third,
// empty one. A cell counts as quoted only when the quote is its first character, something stands
// between the quotes and a closing quote exists; the quotes are then dropped. The comma after a
// closing quote is optional. In "a"",x the doubled quote is first taken as content, but then no
// closing quote is left, so it is given back: a, a lone quote, x.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCsvLineCases,
    ::testing::Values(SplitCase{"empty middle cell", "1,,3", {"1", "", "3"}},
                      SplitCase{"final comma adds no cell", "1,2,", {"1", "2"}},
                      SplitCase{"two final commas add one empty cell", "1,2,,", {"1", "2", ""}},
                      SplitCase{"empty line has no cell", "", {}}, SplitCase{"lone comma", ",", {""}},
                      SplitCase{"two commas", ",,", {"", ""}},
                      SplitCase{"quoted cell holds commas", "3,\"0,5\",x", {"3", "0,5", "x"}},
                      SplitCase{"doubled quote stays doubled", "\"a\"\"b\"", {"a\"\"b"}},
                      SplitCase{"two quotes are a plain cell", "\"\"", {"\"\""}},
                      SplitCase{"three quotes are a plain cell", "\"\"\"", {"\"\"\""}},
                      SplitCase{"quoted cell ending in a doubled quote", "\"a\"\"\"", {"a\"\""}},
                      SplitCase{"quoted only at the very start", " \"a,b\"", {" \"a", "b\""}},
                      SplitCase{"quote inside a plain cell", "a\"b,c", {"a\"b", "c"}},
                      SplitCase{"next cell starts right after the quote", "\"a\"b,c", {"a", "b", "c"}},
                      SplitCase{"no closing quote is plain", "\"abc", {"\"abc"}},
                      SplitCase{"no closing quote cut at the comma", "\"a,b", {"\"a", "b"}},
                      SplitCase{"units given back to find a quote", "\"a\"\",x", {"a", "\"", "x"}},
                      SplitCase{"never trimmed", "x , y", {"x ", " y"}}),
    CaseName());

// One member of each type the tests read through reader A, each with a default that shows when a
// column was short.
struct Probe {
    int fishID = 0;
    int fishType = 0;
    std::string view;
    double price = 0;
    float scale = 0;
    std::vector<int> list;

    // The array size must equal the number of entries: a larger size would leave blank entries at
    // the end, a smaller one does not compile. The list entry has no member to write to, so a cell
    // under that header is a reading error instead of being skipped.
    static const auto& CsvFields() {
        static const std::array<CsvField<Probe>, 6> fields{{
            {"fishID", &Probe::fishID},
            {"fishType", &Probe::fishType},
            {"view", &Probe::view},
            {"price", &Probe::price},
            {"scale", &Probe::scale},
            {"list", nullptr},
        }};
        return fields;
    }
};

TEST(ReaderA, MatchesTrimmedHeaderNamesIgnoringCaseAndHashColumns) {
    // " Fish ID " has to reach fishID, so the blank inside the name is dropped as well as those
    // around it. The cell under #note is passed over, yet still counts as a position: 2 belongs to
    // the third column.
    auto rows = LoadCsvRecords<Probe>(" Fish ID ,#note,FISHTYPE\n4,ignored,2\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fishID, 4);
    EXPECT_EQ(rows[0].fishType, 2);
}

TEST(ReaderA, ARepeatedHeaderNameReadsItsLaterColumn) {
    // Reader A accepts the doubled name silently; reader B refuses a row that fills both columns.
    auto rows = LoadCsvRecords<Probe>("view,view\nfirst,second\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].view, "second");
}

TEST(ReaderA, AShortLineKeepsWhatItHasAndWarnsQuotingTheLine) {
    LogCapture log;
    auto rows = LoadCsvRecords<Probe>("fishID,view\n7", "csv/FishConfig.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fishID, 7);
    EXPECT_EQ(rows[0].view, "");
    ASSERT_EQ(log.Count("has not enough fields"), 1);
    EXPECT_TRUE(log.Has("csv/FishConfig.csv, line 2: the line '7'"));
}

TEST(Readers, ATableOfOnlyAHeaderLoadsButIsNamed) {
    LogCapture log;
    EXPECT_TRUE(LoadCsvRecords<Probe>("fishID,view\n", "csv/FishConfig.csv").empty());
    EXPECT_EQ(SimpleParseCsv("id,type\n", "csv/BehaviorConfig.csv").size(), 0u);
    EXPECT_TRUE(log.Has("csv/FishConfig.csv: the table holds no rows"));
    EXPECT_TRUE(log.Has("csv/BehaviorConfig.csv: the table holds no rows"));
}

TEST(ReaderB, ARowCutShortKeepsItsCellsAndIsNamed) {
    LogCapture log;
    // Row 2 has two cells for three columns and is named. Row 3 ends in a comma, which adds no
    // cell, so it also cuts to two, yet the expected count of warnings stays at one.
    const CsvTable table = SimpleParseCsv("id,a,b\n1,5,6\n2,7\n3,8,\n", "csv/GiftBagConfig.csv");
    ASSERT_NE(table.Find(2), nullptr);
    EXPECT_FALSE(table.Find(2)->Has("b"));
    EXPECT_EQ(log.Count("cells"), 1);
    EXPECT_TRUE(log.Has("csv/GiftBagConfig.csv, line 3: the line has 2 of the header's 3 cells"));
}

TEST(ReaderA, EmptyCellsSetTextsButNotNumbers) {
    auto rows = LoadCsvRecords<Probe>("view,scale\n,1\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].view, "");
    // ",," cuts to two empty cells, so fishID does get a cell, and an empty cell is not a number.
    EXPECT_THROW(LoadCsvRecords<Probe>("view,fishID\n,,\n"), CsvError);
    // "," holds one cell only: the number column is short, not empty.
    EXPECT_EQ(LoadCsvRecords<Probe>("view,fishID\n,\n").size(), 1u);
}

TEST(ReaderA, AnEmptyLastLineIsDroppedWithOneWarningPerColumn) {
    LogCapture log;
    // The third line has no cell, so both matched columns are short and warn, and a row that
    // received nothing is not kept. The line break that ends the text must not open a fourth line,
    // or the count would be 4.
    auto rows = LoadCsvRecords<Probe>("fishID,view\r\n1,a\r\n\r\n");
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(log.Count("has not enough fields"), 2);
}

TEST(ReaderA, NumbersReadTheSameWithWhiteSpaceAndWhateverTheLocale) {
    // A comma-decimal locale must not change how "1.5" reads.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string behind the returned pointer, so the name is
    // copied before the locale is changed.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    auto rows = LoadCsvRecords<Probe>("fishID,price,scale\n 12 , 1.5 ,+2.5e1\n-3,-0.25,.5\n");
    // Restored before the first ASSERT, which leaves the test on failure and would otherwise pass
    // the changed locale on to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fishID, 12);
    EXPECT_DOUBLE_EQ(rows[0].price, 1.5);
    EXPECT_FLOAT_EQ(rows[0].scale, 25.0f);
    EXPECT_EQ(rows[1].fishID, -3);
    EXPECT_DOUBLE_EQ(rows[1].price, -0.25);
    EXPECT_FLOAT_EQ(rows[1].scale, 0.5f);
}

// Both readers report every reading error the same way: the table, the line and the column.
using Reader = void (*)(const char* text, const std::string& source);
// LoadCsvRecords and SimpleParseCsv return different types. These two wrappers drop the result and
// share one signature, so a FailCase can hold either reader.
void ReadA(const char* text, const std::string& source) {
    LoadCsvRecords<Probe>(text, source);
}
void ReadB(const char* text, const std::string& source) {
    SimpleParseCsv(text, source);
}

struct FailCase {
    const char* name;
    Reader read;
    const char* text;
    int line;
    int column;
    const char* says;
};
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadingErrors : public ::testing::TestWithParam<FailCase> {};

TEST_P(ReadingErrors, NameTheTableLineAndColumn) {
    const auto& c = GetParam();
    try {
        c.read(c.text, "csv/Probe");
        // Reached only when the reader accepts the text; the case then fails here instead of
        // passing without a check.
        FAIL() << "expected a reading error for: " << c.text;
    } catch (const CsvError& e) {
        EXPECT_EQ(e.source(), "csv/Probe");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_EQ(e.column(), c.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("csv/Probe"), std::string::npos) << e.what();
    }
}

// In the second case 2 reads well as fishID and x is the second cell of the third line, hence 3,
// 2. A number must use up its whole cell: "1 2" and "1e" begin with a digit and still fail. The
// quoted "1,2" is one cell, so the list error falls on column 2.
INSTANTIATE_TEST_SUITE_P(
    ReaderA, ReadingErrors,
    ::testing::Values(FailCase{"empty text", ReadA, "", 1, 0, "empty"},
                      FailCase{"word for a decimal", ReadA, "fishID,price\n1,2\n2,x\n", 3, 2, "decimal"},
                      FailCase{"fraction for a whole number", ReadA, "fishID\n1.5\n", 2, 1, "whole number"},
                      FailCase{"two numbers in one cell", ReadA, "fishID\n1 2\n", 2, 1, "whole number"},
                      FailCase{"infinity is not a number", ReadA, "price\ninf\n", 2, 1, "decimal"},
                      FailCase{"exponent without digits", ReadA, "price\n1e\n", 2, 1, "decimal"},
                      FailCase{"cell for a list field", ReadA, "view,list\na,\"1,2\"\n", 2, 2, "list"}),
    CaseName());

TEST(ReaderA, ALineOfOnlyUnknownColumnsIsDropped) {
    // The line has two cells, but neither column leads to a field, so nothing is set and no row is
    // made.
    EXPECT_TRUE(LoadCsvRecords<Probe>("other,#x\n1,2\n").empty());
}

TEST(ReaderB, RowsHoldTheirCellsUnderTheirColumnNames) {
    auto table = SimpleParseCsv("id,a,b\n5,1\n6,2,3\n");
    ASSERT_EQ(table.size(), 2u);
    const CsvRow* five = table.Find(5);
    ASSERT_NE(five, nullptr);
    // The key column stays an ordinary cell as well, found by name with its text as written.
    EXPECT_EQ(five->Find("id")->text, "5");
    EXPECT_EQ(five->Find("a")->text, "1");
    EXPECT_FALSE(five->Has("b"));
    EXPECT_EQ(table.rows()[1].key(), 6);
    EXPECT_EQ(table.Find(7), nullptr);
}

TEST(ReaderB, KeepsColumnNamesExactlyAsCut) {
    // " a" and "a" are two different names here, so this is no doubled column. The key is read as
    // a number and may have blanks around it: " 1 " is found as 1.
    auto table = SimpleParseCsv("id, a,a\n 1 ,x,y\n");
    const CsvRow* row = table.Find(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Find(" a")->text, "x");
    EXPECT_EQ(row->Find("a")->text, "y");
}

INSTANTIATE_TEST_SUITE_P(
    ReaderB, ReadingErrors,
    ::testing::Values(FailCase{"empty text", ReadB, "", 1, 0, "empty"},
                      FailCase{"more cells than columns", ReadB, "id,a,b\n5,1,2,3\n", 2, 4, "more cells"},
                      FailCase{"repeated key", ReadB, "id,a\n5,1\n5,2\n", 3, 1, "already used on line 2"},
                      FailCase{"empty last line", ReadB, "id,a\n5,1\n\n", 3, 0, "empty line"},
                      FailCase{"empty line between rows", ReadB, "id,a\n5,1\n\n\n6,1\n", 3, 0, "empty line"},
                      FailCase{"word for a key", ReadB, "id,a\nx,1\n", 2, 1, "not a whole number"},
                      FailCase{"fraction for a key", ReadB, "id,a\n2.5,1\n", 2, 1, "not a whole number"},
                      FailCase{"repeated key under a doubled column", ReadB, "id,a,a\n1,2\n1,2\n", 3, 1,
                               "already used"},
                      FailCase{"doubled column in one row", ReadB, "id,a,a\n1,2,3\n", 2, 3, "twice"}),
    CaseName());

TEST(ReaderB, RequiredAndNumberedCellsFailAtTheirCell) {
    auto table = SimpleParseCsv("id,n1,n2,n3\n1, 4 ,,x\n");
    const CsvRow& row = *table.Find(1);
    EXPECT_EQ(table.RequiredInt(row, "n1"), 4);
    EXPECT_EQ(table.OptionalInt(row, "n2"), std::nullopt);  // empty: skipped
    EXPECT_EQ(table.OptionalInt(row, "n9"), std::nullopt);  // absent: skipped
    try {
        table.OptionalInt(row, "n3");
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.column(), 4);
    }
    // Required refuses both cases that OptionalInt skips: a column the table lacks and a cell left
    // empty.
    EXPECT_THROW(table.RequiredInt(row, "missing"), CsvError);
    EXPECT_THROW(table.RequiredInt(row, "n2"), CsvError);
}

}  // namespace
