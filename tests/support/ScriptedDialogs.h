#pragma once

#include "gui/services/ModalDialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace pelmora::test {

// Stands in for every modal interaction: records what was shown and answers from a script.
class ScriptedDialogs : public ModalDialogs {
public:
    struct Message {
        QString kind; // "error", "information" or "question"
        QString caption;
        QString text;
    };

    // Answers of execDialog, in order; a missing answer closes the dialog with Cancel.
    // The function may change the dialog's controls before answering.
    std::deque<std::function<bool(QDialog&)>> dialogAnswers;
    std::deque<std::optional<QStringList>> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    // Answers of askYesNo, in order; a missing answer is No.
    std::deque<bool> yesNoAnswers;
    // Answers of askAboutReplacing, in order; a missing answer is Keep, the default.
    std::deque<ReplaceAnswer> replaceAnswers;
    // The files each askAboutReplacing listed.
    std::vector<QStringList> replaceQuestions;

    std::vector<Message> messages;
    // Called with each message as it is shown, while the caller waits for the box.
    std::function<void(const Message&)> onMessage;
    std::vector<QDialog*> dialogsShown;
    std::vector<QString> folderPrompts;

    void showError(QWidget*, const QString& caption, const QString& text) override {
        show({QStringLiteral("error"), caption, text});
    }
    void showInformation(QWidget*, const QString& caption, const QString& text) override {
        show({QStringLiteral("information"), caption, text});
    }
    bool askYesNo(QWidget*, const QString& caption, const QString& text) override {
        show({QStringLiteral("question"), caption, text});
        if (yesNoAnswers.empty()) {
            return false;
        }
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    ReplaceAnswer askAboutReplacing(QWidget*, const QStringList& files) override {
        replaceQuestions.push_back(files);
        if (replaceAnswers.empty()) {
            return ReplaceAnswer::keep;
        }
        const ReplaceAnswer answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    bool execDialog(QDialog& dialog) override {
        dialogsShown.push_back(&dialog);
        if (dialogAnswers.empty()) {
            return false;
        }
        auto answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        return answer(dialog);
    }
    // Answered from the same script: an answer may call showAndWait for the real thing.
    bool execDialogBesideOthers(QDialog& dialog) override { return execDialog(dialog); }
    std::optional<QStringList> openFiles(QWidget*, const QString&, int) override {
        return pop(fileAnswers);
    }
    std::optional<QString> chooseFolder(QWidget*, const QString& prompt, const QString&) override {
        folderPrompts.push_back(prompt);
        return pop(folderAnswers);
    }

private:
    void show(Message message) {
        messages.push_back(message);
        if (onMessage) {
            onMessage(message);
        }
    }
    template <class T> static std::optional<T> pop(std::deque<std::optional<T>>& answers) {
        std::optional<T> answer;
        if (!answers.empty()) {
            answer.swap(answers.front());
            answers.pop_front();
        }
        return answer;
    }
};

} // namespace pelmora::test
