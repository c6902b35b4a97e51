#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace orvinet {

// The one error type of the program. Whatever raises it ends the handler that is running;
// the handler boundary shows the message in the general error report.
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failure that belongs to one name the program writes, not to its folder or disk: a folder
// stands at the name, the name is too long. A run takes it as the failure of the one picture
// whose file it is and goes on.
class FileNameError : public Error
{
public:
    using Error::Error;
    explicit FileNameError(const Error& error)
        : Error(error.message())
    { }
};

// The errors of files the program writes, named by the file's path.
inline Error cannotCreateFileError(const QString& path)
{
    return Error(QStringLiteral("ファイル %1 を作成できません").arg(path));
}

inline Error cannotWriteFileError(const QString& path)
{
    return Error(QStringLiteral("ファイル %1 に書き込めません").arg(path));
}

} // namespace orvinet
