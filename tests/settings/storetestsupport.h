#pragma once

#include <functional>

#include <QByteArray>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include "filesizelimit.h"
#include "sandboxdir.h"
#include "base/error.h"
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

// The message of the Error the action raises, or "(no error)".
inline QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace orvinet::test
