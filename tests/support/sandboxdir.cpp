/*
 * Writes and reads fixture files in the sandbox; a failed or short write aborts the test program,
 * while an unreadable file gives empty bytes.
 */
#include "sandboxdir.h"

#include <QFile>

namespace orvinet::test {

void SandBoxDir::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test fixture %s", qPrintable(name));
}

QByteArray SandBoxDir::readFile(const QString& name) const
{
    // An absolute path is read as it stands.
    QFile file(name.startsWith(u'/') ? name : filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace orvinet::test
