/*
 * Turns screen events into single text lines stamped with the frame number, such as "screen: frame
 * 120 popup Shop open". The event functions only word their own part; Write adds the stamp and
 * sends the line to the sink if one is set, else to stderr.
 */
#include "screenfw/ScreenTrace.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/ValueJson.h"

void ScreenTrace::Write(const std::string& what) {
    std::string line = "screen: frame " + std::to_string(engine::Time::frameCount()) + " " + what;
    if (sink) {
        // The sink gets the line without a newline, which is added for stderr alone.
        sink(line);
        return;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ScreenTrace::Scene(const std::string& name) {
    Write("scene " + name);
}

void ScreenTrace::Page(const std::string& name, const engine::Value& param) {
    Write("page " + name + " " + engine::ValueJsonText(param));
}

void ScreenTrace::PopupOpen(const std::string& name) {
    Write("popup " + name + " open");
}

void ScreenTrace::PopupClosed(const std::string& name, const engine::Value& result) {
    Write("popup " + name + " closed " + engine::ValueJsonText(result));
}

void ScreenTrace::Overlay(const std::string& name, bool shown) {
    Write("overlay " + name + (shown ? " shown" : " closed"));
}

void ScreenTrace::Marker(int fromLevel, int toLevel) {
    Write("marker " + std::to_string(fromLevel) + " " + std::to_string(toLevel));
}

void ScreenTrace::SetSink(Sink s) {
    sink = std::move(s);
}
