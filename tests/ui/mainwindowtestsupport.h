#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingmessagesink.h"
#include "sandboxdir.h"
#include "app/programwindows.h"
#include "base/paths.h"
#include "settings/settingsstore.h"
#include "ui/directorylistbox.h"
#include "ui/drivecombobox.h"
#include "ui/filelistbox.h"
#include "ui/formmain.h"
#include "ui/formhtml.h"
#include "ui/formignoresizesetting.h"
#include "ui/formlogviewer.h"

namespace orvinet::test {

// A test of the main window: its own store file and picture folders in a sandbox, a recording
// message sink, and the working directory put back afterwards. The windows are made as the
// program makes them, by startProgram().
class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
        : m_startFolder(QDir::currentPath())
    {
        setSettingsFilePathForTesting(storePath());
        pictures = m_sandbox.makeDir(QStringLiteral("pictures"));
    }
    ~MainWindowTest() override
    {
        stopProgram();
        setSettingsFilePathForTesting(QString());
        QDir::setCurrent(m_startFolder);
    }

    // Start-up with the source folder stored as `folder` and no minimum picture size.
    void startProgramIn(const QString& folder)
    {
        writeStore(QStringLiteral("[formMain]\nDirectory=%1\nIgnoreX=0\nIgnoreY=0\n").arg(folder).toUtf8());
        startProgram();
    }
    void startProgram()
    {
        m_program = std::make_unique<ProgramWindows>(sink);
        formMain = m_program->main();
        formIgnoreSizeSetting = m_program->ignoreSizeSetting();
        formLogViewer = m_program->logViewer();
        formHTML = m_program->html();
    }
    void stopProgram()
    {
        if (m_program)
            m_program->shutdown();
        m_program.reset();
        formMain = nullptr;
        formIgnoreSizeSetting = nullptr;
        formLogViewer = nullptr;
        formHTML = nullptr;
    }

    // The program-wide values of the running program.
    ProgramValues& values() const { return m_program->values(); }
    // The source folder's name, as a run started now would write it into the catalog.
    QString sourceFolderName() const { return sourceFolderNameOf(formMain->runRequest().sourceFolder); }

    const TformMain::Controls& ui() const { return formMain->controls(); }
    DirectoryListBox* sourceFolders() const { return ui().directorylistboxOriginal; }
    DirectoryListBox* thumbnailFolders() const { return ui().directorylistboxThumbnail; }
    FileListBox* sourceFiles() const { return ui().filelistboxOriginal; }
    FileListBox* thumbnailFiles() const { return ui().filelistboxThumbnail; }

    // A picture of the given size in the folder.
    void writePicture(const QString& folder, const QString& name, int width = 320, int height = 240) const
    {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeJpeg(texturedPixels(width, height)));
    }

    QString makeFolder(const QString& relativePath) const { return m_sandbox.makeDir(relativePath); }
    QString storePath() const { return m_sandbox.filePath(QStringLiteral("Dorlesk_Mivra.ini")); }
    void writeStore(const QByteArray& bytes) const { m_sandbox.writeFile(QStringLiteral("Dorlesk_Mivra.ini"), bytes); }
    bool storeExists() const { return QFileInfo::exists(storePath()); }
    const SandBoxDir& sandbox() const { return m_sandbox; }

    static QString workingDirectory() { return QDir::currentPath(); }

    static QStringList entries(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    static QStringList selectedEntries(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                texts.append(list->item(i)->text());
        }
        return texts;
    }

    // The user's double click, done with Enter: the folder list goes into the entry named so.
    static void enterFolder(DirectoryListBox* list, const QString& name)
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        list->setCurrentItem(found.last());
        QTest::keyClick(list, Qt::Key_Return);
    }

    RecordingMessageSink sink;
    QString pictures;
    TformMain* formMain = nullptr;
    TformIgnoreSizeSetting* formIgnoreSizeSetting = nullptr;
    TformLogViewer* formLogViewer = nullptr;
    TformHTML* formHTML = nullptr;

private:
    std::unique_ptr<ProgramWindows> m_program;
    SandBoxDir m_sandbox;
    QString m_startFolder;
};

} // namespace orvinet::test
