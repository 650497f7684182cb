/*
 * Builds the texts of level and resource events and sends them to the game-analytics service. Both
 * kinds take their stage part from the profile's last stage name at the moment of sending, so the
 * profile must already name the right stage. A name that cannot be parsed does not stop the design
 * and resource events; they carry a fallback text instead.
 */
#include "services/GameAnalyticsEventHandler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "platform/Profile.h"

namespace {

// There is at least one piece, even for empty text, and neighbouring separators give empty pieces:
// "a//b" becomes "a", "" and "b".
std::vector<std::string> Split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (separators.find(c) != std::string::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative char
    // values, which non-ASCII bytes can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void SendResource(const char* head, sdk::GAResourceFlowType flow, const std::string& currency, int itemCount,
                  const std::string& itemType, const std::string& itemId) {
    const std::string lower = Lower(currency);
    auto service = sdk::GameAnalyticsSdk::Current();
    // The head brings its own trailing colon, so gaining "Coin" on an unparsed stage gives
    // "resource:gain:coin:initial".
    service->AddDesignEvent(head + lower + ":" + GameAnalyticsEventHandler::LastStageNameForGA(), itemCount);
    service->AddResourceEvent(flow, lower, static_cast<float>(itemCount), itemType, itemId);
}

}  // namespace

std::string GameAnalyticsEventHandler::LastStageNameForGA() {
    // "000_NORMAL/001_x/57@abc" splits into "000_NORMAL", "001_x", "57" and "abc"; pieces 1 and 2
    // make "001_x:057".
    const std::vector<std::string> pieces = Split(Larkspire::Profile::LastStageName(), "/@");
    std::string result = "initial";
    try {
        if (pieces.size() < 3) throw std::out_of_range("stage name with " + std::to_string(pieces.size()) + " piece(s)");
        size_t used = 0;
        const long long level = std::stoll(pieces[2], &used);
        // std::stoll stops quietly at the first non-digit, so "57b" would pass as 57; comparing
        // the used length, 2 against 3, rejects it.
        if (used != pieces[2].size()) throw std::invalid_argument("level number " + pieces[2]);
        char number[32];
        // The width is a minimum: 7 becomes "007" while 1234 keeps its four digits.
        std::snprintf(number, sizeof number, "%03lld", level);
        result = pieces[1] + ":" + number;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("GameAnalyticsEventHandler.LastStageNameForGA: ") + e.what());
        result = "initial";
    }
    std::erase(result, ' ');
    return result;
}

void GameAnalyticsEventHandler::SendClearInfoEvent(GAProgressionStatus status) {
    // Start gives -1 and Complete 1; the remaining statuses, Fail among them, share 0.
    const int code = status == GAProgressionStatus::Start ? -1 : status == GAProgressionStatus::Complete ? 1 : 0;
    const std::string stage = LastStageNameForGA();
    auto service = sdk::GameAnalyticsSdk::Current();
    service->AddDesignEvent("clearinfo:" + std::to_string(code) + ":" + stage, std::nullopt);
    const std::vector<std::string> names = Split(stage, ":");
    // The fallback "initial" has no colon and so yields one name; the design event has already
    // gone out, and only the progression event is skipped.
    if (names.size() < 2) {
        engine::Log::Info("GameAnalyticsEventHandler.SendClearInfoEvent: no progression for " + stage);
        return;
    }
    service->AddProgressionEvent(status, {names[0], names[1]});
}

void GameAnalyticsEventHandler::SendResourceGainEvent(const std::string& currency, int itemCount,
                                                      const std::string& itemType, const std::string& itemId) {
    SendResource("resource:gain:", sdk::GAResourceFlowType::Source, currency, itemCount, itemType, itemId);
}

void GameAnalyticsEventHandler::SendResourceUseEvent(const std::string& currency, int itemCount,
                                                     const std::string& itemType, const std::string& itemId) {
    SendResource("resource:use:", sdk::GAResourceFlowType::Sink, currency, itemCount, itemType, itemId);
}
