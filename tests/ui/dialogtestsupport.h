#pragma once

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "recordingmessagesink.h"
#include "sandboxdir.h"
#include "settings/settingsstore.h"

namespace orvinet::test {

// A dialog test: its own store file in a sandbox, a recording message sink, and the working
// directory put back afterwards.
class DialogTest : public ::testing::Test
{
protected:
    DialogTest()
        : m_startFolder(QDir::currentPath())
    {
        setSettingsFilePathForTesting(storePath());
    }
    ~DialogTest() override
    {
        setSettingsFilePathForTesting(QString());
        QDir::setCurrent(m_startFolder);
    }

    QString storePath() const { return m_sandbox.filePath(QStringLiteral("Dorlesk_Mivra.ini")); }
    bool storeExists() const { return QFileInfo::exists(storePath()); }
    const SandBoxDir& sandbox() const { return m_sandbox; }

    RecordingMessageSink sink;

private:
    SandBoxDir m_sandbox;
    QString m_startFolder;
};

// Replaces the whole text of a box the way a user does: select everything, then type over it
// (or delete it, for an empty text). Every keystroke is a change of the text.
inline void typeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

} // namespace orvinet::test
