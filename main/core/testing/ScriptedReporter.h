#pragma once
// A headless reporter that a test scripts like a user: it answers the questions in turn (No once
// the answers run out), keeps every question asked, and lists the messages of one kind.
#include "main/core/messages/HeadlessReporter.h"

#include <deque>
#include <string>
#include <vector>

namespace Tavo::Testing {

class ScriptedReporter : public HeadlessReporter {
public:
    bool YesNo(const std::string& AText) override {
        HeadlessReporter::YesNo(AText);
        Questions.push_back(AText);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::vector<std::string> Texts(Kind AKind) const {
        std::vector<std::string> out;
        for (const Message& message : Messages())
            if (message.MessageKind == AKind) out.push_back(message.Text);
        return out;
    }
    std::vector<std::string> Warnings() const { return Texts(Kind::Warning); }

    std::deque<bool> Answers;
    std::vector<std::string> Questions;
};

} // namespace Tavo::Testing
