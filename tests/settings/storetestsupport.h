#pragma once

#include <csignal>

#include <sys/resource.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include "sandboxdir.h"
#include "settings/settingsstore.h"

namespace orvinet::test {

// Every test gets its own store file in a sandbox; the user's store is never touched.
class StoreTest : public ::testing::Test
{
protected:
    StoreTest() { setSettingsFilePathForTesting(storePath()); }
    ~StoreTest() override { setSettingsFilePathForTesting(QString()); }

    QString storePath() const { return m_sandbox.filePath(QStringLiteral("Dorlesk_Mivra.ini")); }
    void writeStore(const QByteArray& bytes) const { m_sandbox.writeFile(QStringLiteral("Dorlesk_Mivra.ini"), bytes); }
    QByteArray storeBytes() const { return m_sandbox.readFile(storePath()); }
    bool storeExists() const { return QFileInfo::exists(storePath()); }
    const SandBoxDir& sandbox() const { return m_sandbox; }

private:
    SandBoxDir m_sandbox;
};

// A full disk, as far as this process can tell: a write past the limit fails with EFBIG instead
// of raising SIGXFSZ. Root ignores folder permissions, but not this.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace orvinet::test
