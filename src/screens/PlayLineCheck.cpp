/*
 * Checks a game's JSON state lines one by one and collects a text for each broken rule. Line
 * parses a record, hands its board to FindRun, then compares score and goals with those kept from
 * the last accepted record. The lines of one game must therefore come in order, and another game
 * needs a fresh object.
 */
#include "screens/PlayLineCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace {

// strchr also finds the terminating zero, so '\0', the mark for a cell off the board, must be
// ruled out first.
bool Ordinary(char c) {
    return c != '\0' && std::strchr("rygbpo", c) != nullptr;
}

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

std::string PlayLineCheck::FindRun(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    // A cell outside the rows, or past the end of a short row, reads as '\0', so the search below
    // needs no bounds checks. With nine rows, y 0 reads rows[8].
    auto at = [&](int x, int y) -> char {
        // y counts from the bottom row; rows[0] is the top one.
        if (y < 0 || y >= height) return '\0';
        const std::string& row = rows[static_cast<size_t>(height - 1 - y)];
        return x >= 0 && x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : '\0';
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 9; ++x) {
            const char c = at(x, y);
            if (!Ordinary(c)) continue;
            // Right and up suffice, as each run is counted from its left or bottom end. With "rrr"
            // at x 2 to 4 of the bottom row, n reaches 3 at x 2 and the answer is "r at
            // (2,0)-(4,0)".
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                // Only the start of a run: the cell before it holds another mark.
                if (at(x - dx, y - dy) == c) continue;
                int n = 1;
                while (at(x + n * dx, y + n * dy) == c) ++n;
                if (n >= 3)
                    return std::string(1, c) + " at " + Cell(x, y) + "-" +
                           Cell(x + (n - 1) * dx, y + (n - 1) * dy);
            }
        }
    return {};
}

// A rejected line still counts in the numbering but leaves lastScore and lastGoals alone, so the
// next good line is compared with the last good one.
void PlayLineCheck::Line(std::string_view text) {
    ++lines;
    const std::string where = "line " + std::to_string(lines);
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains("board") || !line["board"].is_array() ||
        !line.contains("score") || !line["score"].is_number_integer() || !line.contains("goals") ||
        !line["goals"].is_object()) {
        faults.push_back(where + ": not a play line: " + std::string(text.substr(0, 80)));
        return;
    }
    std::vector<std::string> rows;
    for (const auto& row : line["board"])
        if (row.is_string()) rows.push_back(row.get<std::string>());
    const std::string state = line.value("state", "");
    const std::string run = FindRun(rows);
    if (!run.empty())
        faults.push_back(where + " (moves " + std::to_string(line.value("moves", -1)) + ", " + state +
                         "): a run of three on the settled board: " + run);

    // lastScore starts at -1, so a first score of zero or more is no fall.
    const long long score = line["score"].get<long long>();
    if (score < lastScore)
        faults.push_back(where + ": the score fell from " + std::to_string(lastScore) + " to " +
                         std::to_string(score));
    lastScore = score;

    // Built anew from each record: a goal missing here is forgotten, and one without an earlier
    // value cannot have risen.
    std::vector<std::pair<std::string, long long>> goals;
    for (const auto& [key, remain] : line["goals"].items()) {
        if (!remain.is_number_integer()) continue;
        const long long now = remain.get<long long>();
        auto before = std::find_if(lastGoals.begin(), lastGoals.end(),
                                   [&key = key](const auto& goal) { return goal.first == key; });
        if (before != lastGoals.end() && now > before->second)
            faults.push_back(where + ": goal " + key + " rose from " + std::to_string(before->second) +
                             " to " + std::to_string(now));
        goals.emplace_back(key, now);
    }
    lastGoals = std::move(goals);
}
