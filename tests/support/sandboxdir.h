/*
 * Owns one temporary folder and derives file paths from its canonical path.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace orvinet::test {

// A temporary folder that disappears with the test.
class SandBoxDir
{
public:
    SandBoxDir() { Q_ASSERT(m_dir.isValid()); }
    // Resolves symbolic links, so these paths match ones that the tested code has made canonical.
    QString path() const { return QDir(m_dir.path()).canonicalPath(); }
    QString filePath(const QString& name) const { return path() + u'/' + name; }
    QString makeDir(const QString& name) const
    {
        // Creates missing parent folders too, so nested names work.
        QDir(path()).mkpath(name);
        return filePath(name);
    }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace orvinet::test
