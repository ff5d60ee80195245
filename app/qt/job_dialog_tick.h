#pragma once
// One tick of a file dialog's one-second timer: the progress while its job
// runs; once the job has ended the timer stops, `ended` shows the dialog idle
// again, the message (if any) appears and the dialog closes when the job says so.
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "app/qt/dialog_message.h"
#include "export/job_texts.h"

namespace kovaro {

inline void ShowJobTick(QDialog& dialog, QTimer& timer, QLabel& status, const std::optional<JobCompletion>& done,
                        const std::string& statusText, const DialogMessage& message,
                        const std::function<void()>& ended)
{
    status.setText(QString::fromStdString(statusText));
    if (!done)
        return;
    timer.stop();
    ended();
    if (!done->message.empty())
        message(QString::fromStdString(done->message));
    if (done->closeDialog)
        dialog.accept();
}

}  // namespace kovaro
