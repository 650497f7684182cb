/*
 * Feeds hand-made boards and play lines to PlayLineCheck and compares the runs and faults it
 * reports. FindRun is tried directly on boards from Rows, while Line wraps such a board in JSON
 * for a checker that remembers earlier lines, so the order of the calls matters.
 */
#include "screens/PlayLineCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Nine rows, top first; only the rows given differ from a board without runs.
std::vector<std::string> Rows(std::vector<std::string> top) {
    static const char* kCalm[] = {"rygbporyg", "gbporygbp", "porygbpor", "ygbporygb", "bporygbpo",
                                  "rygbporyg", "gbporygbp", "porygbpor", "ygbporygb"};
    std::vector<std::string> rows(std::begin(kCalm), std::end(kCalm));
    // Overwrites from the top down, so top may hold at most nine rows; a tenth would write past
    // the vector.
    for (size_t i = 0; i < top.size(); ++i) rows[i] = top[i];
    return rows;
}

std::string Line(int moves, int score, const std::string& goals, const std::vector<std::string>& rows) {
    std::string board;
    for (const std::string& row : rows) board += (board.empty() ? "\"" : ",\"") + row + "\"";
    return "{\"moves\":" + std::to_string(moves) + ",\"score\":" + std::to_string(score) +
           ",\"state\":\"PLAY\",\"goals\":" + goals + ",\"board\":[" + board + "]}";
}

// Rows are listed top first but y counts upwards, so the first row is y 8 and a column through the
// first three rows reads (0,6)-(0,8).
TEST(PlayLineCheck, FindsRunsOfOrdinaryPiecesOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> top;
        std::string run;
    } cases[] = {
        {"none", {}, ""},
        {"row of three, top row", {"rrrbporyg"}, "r at (0,8)-(2,8)"},
        {"row of six at the right edge", {"rygbbbbbb"}, "b at (3,8)-(8,8)"},
        {"column of three", {"pygbporyg", "pbporygbp", "porygbpor"}, "p at (0,6)-(0,8)"},
        {"specials do not count", {"HHHbporyg", "SSSbporyg"}, ""},
        {"holes and empty cells break a run", {"rr#rr.rr_"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayLineCheck::FindRun(Rows(c.top)), c.run) << c.name;
}

TEST(PlayLineCheck, ReportsRunsFallingScoresRisingGoalsAndBadLines) {
    PlayLineCheck check;
    check.Line(Line(1, 100, R"({"ELIMINATE_GLASS":12})", Rows({})));
    check.Line(Line(2, 300, R"({"ELIMINATE_GLASS":9})", Rows({})));
    EXPECT_TRUE(check.Ok());
    // Breaks three rules at once: three o in the top row, 250 after 300, and 10 glass after 9. The
    // unreadable line that follows adds the fourth fault.
    check.Line(Line(3, 250, R"({"ELIMINATE_GLASS":10})", Rows({"ooorygbpo"})));
    check.Line("Play: not json");
    ASSERT_EQ(check.Faults().size(), 4u);
    EXPECT_NE(check.Faults()[0].find("o at (0,8)-(2,8)"), std::string::npos);
    EXPECT_NE(check.Faults()[1].find("score fell from 300 to 250"), std::string::npos);
    EXPECT_NE(check.Faults()[2].find("ELIMINATE_GLASS rose from 9 to 10"), std::string::npos);
    EXPECT_NE(check.Faults()[3].find("not a play line"), std::string::npos);
}

}  // namespace
