// The speech fake: utterances recorded with the clock's time, cancels with how much was
// said before them.
#include "platform/speech_fake.h"

#include "platform/clock.h"

bool speech_fake::open() {
    ++opens;
    return answers;
}

bool speech_fake::say(const char* text, speech_priority priority) {
    if (!answers)
        return false;
    said.push_back({text, priority, current_clock()->now_ms()});
    return true;
}

void speech_fake::cancel() { cancels.push_back(said.size()); }

std::vector<std::string> speech_fake::texts() const {
    std::vector<std::string> out;
    for (const auto& u : said)
        out.push_back(u.text);
    return out;
}
