#pragma once
// Reads the JSON lines a played level prints, in order, and keeps what a sound game never shows: a
// run of three ordinary pieces on a settled board, a score that falls, a goal that rises. The sweep
// of every shipped level (scripts/sweep, and the suite) puts each game's lines through it.
#include <string>
#include <string_view>
#include <vector>

class PlayLineCheck {
  public:
    // One line as PlayDriver prints it; a line that is not such JSON is a fault too.
    void Line(std::string_view line);

    bool Ok() const { return faults.empty(); }
    const std::vector<std::string>& Faults() const { return faults; }
    int Lines() const { return lines; }

    // The first run of three or more pieces of one colour mark (r y g b p o) in nine rows, top row
    // first, as "colour at (x,y)-(x,y)" in board coordinates (y from the bottom); empty when none.
    static std::string FindRun(const std::vector<std::string>& rows);

  private:
    std::vector<std::string> faults;
    int lines = 0;
    long long lastScore = -1;
    std::vector<std::pair<std::string, long long>> lastGoals;
};
