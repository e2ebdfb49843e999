#pragma once

#include <QStringList>
#include <deque>

#include "common/ui/prompter.h"

namespace weaver::testing {

// Records every box a window shows and answers questions from a queue (Yes when it is empty).
class RecordingPrompter final : public Prompter {
public:
    QStringList errors;
    QStringList informations;
    QStringList warnings;
    QStringList questions;
    std::deque<bool> answers;

    void error(QWidget*, const QString& text) override { errors << text; }
    void information(QWidget*, const QString& text) override { informations << text; }
    void warning(QWidget*, const QString& text) override { warnings << text; }
    bool confirm(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int shown() const {
        return errors.size() + informations.size() + warnings.size() + questions.size();
    }
};

}  // namespace weaver::testing
