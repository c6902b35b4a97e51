/*
 * Keeps message boxes and error reports in two separate lists, each in call order, for a test to
 * look at after the code under test returns.
 */
#pragma once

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
    }
    void showErrorReport(const QString& text) override { errorReports.push_back(text); }

    std::vector<Box> boxes;
    std::vector<QString> errorReports;
};

} // namespace orvinet::test
