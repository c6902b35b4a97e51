#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "base/messagesink.h"

namespace orvinet::test {

// Records every box instead of showing it; nothing ever waits.
class RecordingMessageSink : public MessageSink
{
public:
    struct Box
    {
        QString text;
        MessageKind kind;
        MessageButtons buttons;
        // Compares text, kind and buttons together, so a test can match whole boxes.
        bool operator==(const Box&) const = default;
    };

    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override
    {
        boxes.push_back({ text, kind, buttons });
        if (whileShown)
            whileShown(boxes.back());
    }
    void showErrorReport(const QString& text) override { errorReports.push_back(text); }

    std::vector<Box> boxes;
    std::vector<QString> errorReports;
    // Called as each box is shown, as if it were up on the screen.
    std::function<void(const Box&)> whileShown;
};

} // namespace orvinet::test
