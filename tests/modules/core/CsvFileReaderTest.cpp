/*
 * Feeds CsvFileReader small texts and compares the records it splits them into. ReadRow fills a
 * row that the caller owns and can reuse, and answers false at the end of the input, at an empty
 * line or for a file that does not exist. A helper loops on that answer to collect a whole table.
 */
#include "modules/core/CsvFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace {

using OrvModule::Core::CsvFileReader;
using OrvModule::Core::CsvRow;
using Fields = std::vector<std::string>;

// Every record of the text, until ReadRow says no.
std::vector<Fields> ReadAll(const std::string& text) {
    std::istringstream stream(text);
    CsvFileReader reader(stream);
    CsvRow row;
    std::vector<Fields> rows;
    while (reader.ReadRow(row)) rows.emplace_back(row.begin(), row.end());
    return rows;
}

TEST(CsvFileReader, SplitsFields) {
    struct Case {
        const char* line;
        Fields fields;
    };
    // In the raw strings \n is a backslash and an n, which the reader turns into a line feed in
    // quoted and unquoted fields alike.
    const Case cases[] = {
        {"a,b,", {"a", "b"}},  // a comma at the end makes no empty field
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {" a , b ", {" a ", " b "}},
        {R"("x""y",z)", {"x\"y", "z"}},
        {R"("q"junk,z)", {"q", "z"}},  // text after the closing quote is dropped
        {R"("a,b",c)", {"a,b", "c"}},
        {R"(a\nb,"c\nd")", {"a\nb", "c\nd"}},
        {R"("open quote,runs to the end)", {"open quote,runs to the end"}},
        {R"(a"b,c)", {"a\"b", "c"}},  // a quote inside an unquoted field stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto rows = ReadAll(c.line);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], c.fields);
    }
}

TEST(CsvFileReader, LineEndsByteOrderMarkAndEmptyLines) {
    // The pair \r\n has to count as one line end. Taken as two, it would leave an empty line
    // between c and d and end the table there.
    EXPECT_EQ(ReadAll("a\nb\rc\r\nd"), (std::vector<Fields>{{"a"}, {"b"}, {"c"}, {"d"}}));
    EXPECT_EQ(ReadAll("\xEF\xBB\xBFkey,value\r\n"), (std::vector<Fields>{{"key", "value"}}));
    EXPECT_EQ(ReadAll("a\n\nb"), (std::vector<Fields>{{"a"}}));  // an empty line ends the table
    EXPECT_EQ(ReadAll("a\r\n\r\nb"), (std::vector<Fields>{{"a"}}));
    EXPECT_TRUE(ReadAll("").empty());
}

TEST(CsvFileReader, ReusesTheRowAndKeepsItAtTheEnd) {
    std::istringstream stream("one,two,three\\nfour\nx\n");
    CsvFileReader reader(stream);
    CsvRow row;
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row.LineText, "one,two,three\nfour");
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(Fields(row.begin(), row.end()), Fields{"x"});  // fields beyond the new record are gone
    EXPECT_FALSE(reader.ReadRow(row));
    // A failed read leaves the old fields in place but empties LineText, so the return value has
    // to be checked before the row is used.
    EXPECT_EQ(Fields(row.begin(), row.end()), Fields{"x"});
    EXPECT_EQ(row.LineText, "");
}

TEST(CsvFileReader, ReadsAFileByName) {
    support::TempDir dir("floe-csv");
    std::ofstream(dir / "t.csv", std::ios::binary) << "\xEF\xBB\xBF"
                                                      "a,b\nc";
    // The temporary ofstream above is destroyed at the end of its statement, so the text is
    // written and the file closed before the reader opens it.
    CsvFileReader reader((dir / "t.csv").string());
    CsvRow row;
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(Fields(row.begin(), row.end()), (Fields{"a", "b"}));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_FALSE(reader.ReadRow(row));
    CsvFileReader missing((dir / "none.csv").string());
    EXPECT_FALSE(missing.ReadRow(row));
}

}  // namespace
