#pragma once
// A capture host that remembers what the engine asked of it and answers the
// way a test tells it to.
#include <string>
#include <vector>

#include "device/capture_host.h"

namespace kovaro::test {

class FakeCaptureHost : public CaptureHost {
public:
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool SaveModified() override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    bool EditRecordFileSettings(RecordSettings& settings, std::string& baseName) override
    {
        ++dialogs;
        if (!dialogBaseName.empty())
            baseName = dialogBaseName;
        (void)settings;
        return confirmDialog;
    }
    void LinkProblemChanged(const std::string& text) override { problems.push_back(text); }
    void FirstTick(bool deviceOpen) override { firstTicks.push_back(deviceOpen); }
    void RecordFileAttached(const std::string& path) override { attached.push_back(path); }

    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> problems;
    std::vector<bool> firstTicks;
    std::vector<std::string> attached;
    int saveQuestions = 0;
    bool saveAnswer = true;
    int dialogs = 0;
    bool confirmDialog = true;
    std::string dialogBaseName;
};

}  // namespace kovaro::test
