/*
 * Replays queued answers for every dialog the view can open, so tests can drive commands that
 * depend on dialogs without any window. Each override first appends its arguments to the matching
 * record, then takes the front of the matching answer queue. An empty queue yields nullopt, a
 * cancel. For messages it yields Ok or Cancel, depending on the buttons. Tests fill the queues
 * before running a command and read the records afterwards to check what the view asked for and in
 * what order.
 */
#pragma once

#include "dialogs/DialogSeam.h"

#include <deque>
#include <vector>

namespace vormica::dialogs {

// A dialog seam for tests: each call takes the next queued answer (cancel
// when the queue is empty) and records what it was asked.
class ScriptedDialogs : public DialogSeam {
public:
    // One ShowMessage call as it was received, kept in messages so a test can check its wording,
    // buttons and icon.
    struct Message {
        QString text;
        QString caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    // Answer queues, one per dialog. Push nullopt to script a cancel. Once a queue runs dry, every
    // further call to that dialog cancels.
    std::deque<std::optional<WizardResult>> wizardAnswers;
    std::deque<std::optional<CaseAndPaper>> pageSetupAnswers;
    std::deque<std::optional<float>> rotateAnswers;
    std::deque<std::optional<ScalePercent>> scaleAnswers;
    std::deque<std::optional<float>> zoomAnswers;
    std::deque<std::optional<render::TextTag>> addTextAnswers;
    std::deque<std::optional<uint32_t>> colourAnswers;
    std::deque<std::optional<QString>> pictureAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<MessageAnswer> messageAnswers; // empty: Ok for Ok boxes, Cancel otherwise

    // What the dialogs were started with, in call order.
    std::vector<CaseAndPaper> wizardStarts;
    std::vector<CaseAndPaper> pageSetupStarts;
    std::vector<float> rotateStarts;
    std::vector<ScalePercent> scaleStarts;
    std::vector<float> zoomStarts;
    std::vector<render::TextTag> addTextStarts;
    std::vector<uint32_t> colourStarts;
    // The picture chooser takes no arguments, so only the number of calls is kept.
    int pictureRequests = 0;
    std::vector<QString> openStarts;
    std::vector<QString> saveStarts; // suggested names
    std::vector<Message> messages;

    // Records the requested case and paper before answering, so the start is logged even when the
    // scripted answer is a cancel.
    std::optional<WizardResult> RunNewSkinWizard(const catalogue::Catalogue &, int32_t caseIndex,
                                                 int32_t paperIndex) override
    {
        wizardStarts.push_back({caseIndex, paperIndex});
        return Next(wizardAnswers);
    }
    std::optional<CaseAndPaper> RunPageSetup(const catalogue::Catalogue &, int32_t caseIndex,
                                             int32_t paperIndex) override
    {
        pageSetupStarts.push_back({caseIndex, paperIndex});
        return Next(pageSetupAnswers);
    }
    std::optional<float> RunRotate(float angle) override
    {
        rotateStarts.push_back(angle);
        return Next(rotateAnswers);
    }
    std::optional<ScalePercent> RunScale(ScalePercent percent) override
    {
        scaleStarts.push_back(percent);
        return Next(scaleAnswers);
    }
    std::optional<float> RunZoom(float zoomFactor) override
    {
        zoomStarts.push_back(zoomFactor);
        return Next(zoomAnswers);
    }
    std::optional<render::TextTag> RunAddText(const render::TextTag &current) override
    {
        addTextStarts.push_back(current);
        return Next(addTextAnswers);
    }
    std::optional<uint32_t> ChooseBackgroundColour(uint32_t initial) override
    {
        colourStarts.push_back(initial);
        return Next(colourAnswers);
    }
    std::optional<QString> ChoosePictureFile() override
    {
        ++pictureRequests;
        return Next(pictureAnswers);
    }
    // Only the start folder is recorded; the filter argument is ignored.
    std::optional<QString> ChooseOpenFile(const QString &startFolder, const QString &) override
    {
        openStarts.push_back(startFolder);
        return Next(openAnswers);
    }
    // Keeps only the suggested name, which lets tests check the file suffix the view proposes.
    std::optional<QString> ChooseSaveFile(const QString &, const QString &suggestedName,
                                          const QString &) override
    {
        saveStarts.push_back(suggestedName);
        return Next(saveAnswers);
    }
    MessageAnswer ShowMessage(const QString &text, const QString &caption, MessageButtons buttons,
                              MessageIcon icon) override
    {
        messages.push_back({text, caption, buttons, icon});
        // An empty queue answers Ok only for an Ok-only box; any box offering a choice gets
        // Cancel.
        if (messageAnswers.empty())
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
        MessageAnswer answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

private:
    // Moves the front answer out by swapping it into an empty optional before popping, so the
    // element need not be copied. An empty queue returns nullopt.
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>> &queue)
    {
        std::optional<T> answer;
        if (!queue.empty()) {
            answer.swap(queue.front());
            queue.pop_front();
        }
        return answer;
    }
};

} // namespace vormica::dialogs
