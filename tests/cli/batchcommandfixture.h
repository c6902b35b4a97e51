#pragma once

#include <memory>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet::test {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real batch command with its own configuration folder.
class BatchCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = dir.makeDir(u"photos"_qs);
        config = dir.makeDir(u"config"_qs);
    }

    // Starts the command and leaves it running; finish() waits for it.
    std::unique_ptr<QProcess> start(const QStringList& arguments, const QString& workingFolder = QString())
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, config);
        environment.insert(u"HOME"_qs, dir.path());
        process->setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            process->setWorkingDirectory(workingFolder);
        // ORVINET_BATCH_UNDER_TEST runs the tests against another build of the command (an
        // earlier version, to see a test fail before its mend).
        process->start(qEnvironmentVariable("ORVINET_BATCH_UNDER_TEST", QStringLiteral(ORVINET_BATCH)), arguments);
        return process;
    }

    static Outcome finish(QProcess& process)
    {
        if (!process.waitForFinished(120000))
            return {};
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
    }

    Outcome run(const QStringList& arguments, const QString& workingFolder = QString())
    {
        return finish(*start(arguments, workingFolder));
    }

    void addPicture(const QString& name, int width, int height)
    {
        dir.writeFile(u"photos/"_qs + name, encodeJpeg(texturedPixels(width, height)));
    }

    // The file's identity on disk: a file written again is a new file renamed into place.
    static ino_t inodeOf(const QString& path)
    {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    }

    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
            QFile file(info.absoluteFilePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << info.absoluteFilePath().toStdString();
            files.insert(info.fileName(), file.readAll());
        }
        return files;
    }

    SandBoxDir dir;
    QString source;
    QString config;
};

} // namespace orvinet::test
