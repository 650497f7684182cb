/*
 * Provides two support services and the process-wide slot that holds the current one. The
 * file-backed service turns each call into a JSON line through Write, and its screen calls go on
 * through Show to an AlertCard whose text is filled from the stored metadata. The recording one
 * keeps calls as strings through Note and holds a close callback until CloseScreen runs it. Each
 * service guards its state with its own mutex_, which is not recursive, so helpers that lock it
 * must be called with it free.
 */
#include "sdk/support/SupportDesk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "sdk/device/AlertCard.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<SupportDesk> service;
};

// Built on first use, so the slot is ready even for a caller that runs during static
// initialisation.
Installed& State() {
    static Installed state;
    return state;
}

// Keeps the order of the pairs. A repeated key keeps its first place but takes the last value:
// a=1, b=2, a=3 gives a "3", b "2". An empty map gives {} and not null.
nlohmann::ordered_json Object(const SupportDesk::TextMap& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto& [key, value] : values) object[key] = value;
    return object;
}

// Pairs adid/1 and vid/2 give "adid=1 vid=2"; repeated keys all stay, unlike in Object.
std::string Joined(const SupportDesk::TextMap& values) {
    std::string text;
    for (auto& [key, value] : values) text += (text.empty() ? "" : " ") + key + "=" + value;
    return text;
}

// The search goes on behind the inserted text, so a value that contains its own placeholder is not
// expanded again and the loop ends. The searched text must not be empty; the braces added by Show
// see to that.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::shared_ptr<SupportDesk> SupportDesk::Current() {
    std::lock_guard lock(State().mutex);
    // Creation happens under the lock, so two first callers get the same service. The returned
    // shared_ptr keeps it alive for its user even if Install replaces it meanwhile.
    if (!State().service) State().service = std::make_shared<FileSupportDesk>();
    return State().service;
}

void SupportDesk::Install(std::shared_ptr<SupportDesk> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

FileSupportDesk::FileSupportDesk(std::filesystem::path file) : file_(std::move(file)) {}

template <typename Json>
void FileSupportDesk::Write(Json line) {
    // A fresh object puts "time" first; the caller's fields follow in their own order.
    Json out;
    out["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    for (auto& [key, value] : line.items()) out[key] = value;
    // An indent of -1 keeps the record on one line, and the replace handler substitutes invalid
    // UTF-8, where the default would throw.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "support.log" : file_;
    std::ofstream stream(file, std::ios::binary | std::ios::app);
    stream << text << '\n';
    stream.flush();
    // Only the first failure is logged, but every call opens the file again, so writing resumes
    // once the file can be opened.
    if (!stream && !failed_) {
        failed_ = true;
        engine::Log::Warning("SupportDesk : cannot write " + file.string() + ", calls are dropped");
    }
}

void FileSupportDesk::Install(const std::string& apiKey, const std::string& domainName,
                              const std::string& appId, const TextMap& options) {
    // Whether the keys are there, never the keys.
    Write(nlohmann::ordered_json{{"kind", "install"},
                                 {"keys_given", !apiKey.empty() && !domainName.empty() && !appId.empty()},
                                 {"options", Object(options)}});
}

void FileSupportDesk::UpdateMetadata(const TextMap& values) {
    {
        // The lock ends with this block because Write takes the same mutex; holding it across that
        // call would deadlock.
        std::lock_guard lock(mutex_);
        metadata_ = values;
    }
    Write(nlohmann::ordered_json{{"kind", "metadata"}, {"values", Object(values)}});
}

// The first line of the text becomes the title: "Help\nWrite to us" gives title "Help" and body
// "Write to us". Without a line break the screen's id stays as the title, and a text that can't be
// read leaves the body empty.
void FileSupportDesk::Show(const char* screen, const char* textPath, Closed closed) {
    Write(nlohmann::ordered_json{{"kind", "show"}, {"screen", screen}});
    std::string text = engine::Resources::ReadText(textPath).value_or(std::string());
    std::string title = screen;
    if (auto newline = text.find('\n'); newline != std::string::npos) {
        title = text.substr(0, newline);
        text.erase(0, newline + 1);
    }
    {
        std::lock_guard lock(mutex_);
        // Pairs are applied one after another, to the body only: with adid=7, "{adid}" becomes
        // "7". The title was split off before and keeps its placeholders.
        for (auto& [key, value] : metadata_) ReplaceAll(text, "{" + key + "}", value);
    }
    AlertCard::Show(title, text, "Close", "",
                    [closed = std::move(closed)](const std::optional<std::string>&) {
                        if (closed) closed();
                    });
}

void FileSupportDesk::ShowFAQs(Closed closed) {
    Show("faq", kFaqText, std::move(closed));
}

void FileSupportDesk::ShowConversation(Closed closed) {
    Show("contact", kContactText, std::move(closed));
}

void FileSupportDesk::RegisterDeviceToken(const std::string& token) {
    Write(nlohmann::ordered_json{{"kind", "token"}, {"token", token}});
}

void RecordingSupportDesk::Note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void RecordingSupportDesk::Install(const std::string& apiKey, const std::string& domainName,
                                   const std::string& appId, const TextMap& options) {
    Note("install " + apiKey + " " + domainName + " " + appId + " " + Joined(options));
}

void RecordingSupportDesk::UpdateMetadata(const TextMap& values) {
    Note("metadata " + Joined(values));
    // Note has released the mutex by now, so it can be taken again for the second record, which
    // keeps the pairs unjoined.
    std::lock_guard lock(mutex_);
    metadata_.push_back(values);
}

void RecordingSupportDesk::ShowFAQs(Closed closed) {
    Note("show faq");
    std::lock_guard lock(mutex_);
    // Only one callback is held; a screen shown before the last was closed replaces it without
    // running it.
    closed_ = std::move(closed);
}

void RecordingSupportDesk::ShowConversation(Closed closed) {
    Note("show contact");
    std::lock_guard lock(mutex_);
    closed_ = std::move(closed);
}

void RecordingSupportDesk::RegisterDeviceToken(const std::string& token) {
    Note("token " + token);
}

std::vector<std::string> RecordingSupportDesk::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<SupportDesk::TextMap> RecordingSupportDesk::Metadata() const {
    std::lock_guard lock(mutex_);
    return metadata_;
}

// The callback is swapped out under the lock and run after it, so it may call this desk again. A
// second CloseScreen finds nothing to run.
void RecordingSupportDesk::CloseScreen() {
    Closed closed;
    {
        std::lock_guard lock(mutex_);
        closed.swap(closed_);
    }
    if (closed) closed();
}

}  // namespace sdk
