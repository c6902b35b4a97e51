#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QVariant>

#include "error.h"
#include "integerconversion.h"

namespace orvinet {

namespace {

QString& filePathForTesting()
{
    static QString path;
    return path;
}

// The store's errors, one text each.
Error cannotCreateKeyError(const QString& section)
{
    return Error(QStringLiteral("ｷｰ %1 の作成に失敗しました").arg(section));
}

Error cannotSetValueError(const QString& name)
{
    return Error(QStringLiteral("'%1' の設定に失敗しました").arg(name));
}

Error cannotGetValueError(const QString& name)
{
    return Error(QStringLiteral("'%1' の取得に失敗しました").arg(name));
}

Error wrongDataTypeError(const QString& name)
{
    return Error(QStringLiteral("'%1' のﾃﾞｰﾀ型が不正です").arg(name));
}

// A file the store can rewrite without losing anything in it: every line understood as INI
// (QSettings parses sections lazily, so all of them are parsed first) and UTF-8 text, which is
// how QSettings reads and writes it.
bool isWholeStore(QSettings& settings, const QString& filePath)
{
    (void)settings.allKeys();
    if (settings.status() != QSettings::NoError)
        return false;
    QFile file(filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder.decode(file.readAll()));
    return !decoder.hasError();
}

} // namespace

QString settingsFilePath()
{
    if (!filePathForTesting().isEmpty())
        return filePathForTesting();
    // An empty or relative XDG_CONFIG_HOME is to be ignored.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString folder = !configHome.isEmpty() && QDir::isAbsolutePath(configHome)
        ? configHome
        : QDir::homePath() + QStringLiteral("/.config");
    return QDir(folder).filePath(QStringLiteral("Dorlesk_Mivra.ini"));
}

void setSettingsFilePathForTesting(const QString& path)
{
    filePathForTesting() = path;
}

bool settingsLocation(const QString& keyPath, QString& filePath, QString& group)
{
    const QStringList wanted = QString::fromUtf16(SettingsKey).split(u'\\', Qt::SkipEmptyParts);
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (parts[i].compare(wanted[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    const QStringList below = parts.mid(wanted.size());
    for (const QString& part : below) {
        if (part.contains(u'/'))
            return false; // would split into groups the registry does not have
    }
    filePath = settingsFilePath();
    group = below.join(u'/');
    return true;
}

SettingsStore::SettingsStore(const QString& keyPath)
{
    if (!settingsLocation(keyPath, m_filePath, m_group))
        m_filePath.clear();
}

std::optional<QString> SettingsStore::readStoredText(const QString& section, const QString& name) const
{
    if (m_filePath.isEmpty() || !QFileInfo(m_filePath).isFile())
        return std::nullopt; // the key cannot be opened
    QSettings settings(m_filePath, QSettings::IniFormat);
    // A file that exists but cannot be read; a file only partly understood (FormatError) gives
    // what it holds and the defaults for the rest.
    if (settings.status() == QSettings::AccessError)
        throw cannotGetValueError(name);
    if (!m_group.isEmpty())
        settings.beginGroup(m_group);
    settings.beginGroup(section);
    if (!settings.contains(name))
        return std::nullopt;
    const QVariant value = settings.value(name);
    if (!value.isValid() || (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().isEmpty()))
        return QString(); // a value without data reads as empty text, whatever its type
    if (value.metaType().id() != QMetaType::QString)
        throw wrongDataTypeError(name);
    return value.toString();
}

void SettingsStore::writeStoredText(const QString& section, const QString& name, const QString& text)
{
    if (m_filePath.isEmpty())
        throw cannotCreateKeyError(section);
    QSettings settings(m_filePath, QSettings::IniFormat);
    if (!m_group.isEmpty())
        settings.beginGroup(m_group);
    const bool sectionExisted = settings.childGroups().contains(section);
    // Failing to make the section's first value is failing to create the section.
    const auto failure = [&] { return sectionExisted ? cannotSetValueError(name) : cannotCreateKeyError(section); };
    if (!isWholeStore(settings, m_filePath))
        throw failure();

    settings.beginGroup(section);
    const bool valueExisted = settings.contains(name);
    const QVariant previous = settings.value(name);
    settings.setValue(name, text);
    settings.sync(); // replaces the file whole, through a temporary file, or leaves it
    if (settings.status() == QSettings::NoError)
        return;

    // QSettings keeps an unsaved value in its process-wide cache of the file and would write it
    // with the next access, even a read. Take it back so that a failed write stays failed.
    if (valueExisted)
        settings.setValue(name, previous);
    else
        settings.remove(name);
    throw failure();
}

QString SettingsStore::ReadTextValue(const QString& section, const QString& name, const QString& defaultText)
{
    return readStoredText(section, name).value_or(defaultText);
}

qint32 SettingsStore::ReadNumberValue(const QString& section, const QString& name, qint32 defaultValue)
{
    const std::optional<QString> stored = readStoredText(section, name);
    if (!stored)
        return defaultValue;
    QString text = *stored;
    // Hexadecimal written the C way ("0x0A") is taken as the program writes it ("$0A").
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text.replace(0, 2, u'$');
    return tryParseInteger(text).value_or(defaultValue);
}

bool SettingsStore::ReadFlagValue(const QString& section, const QString& name, bool defaultValue)
{
    return ReadNumberValue(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteTextValue(const QString& section, const QString& name, const QString& text)
{
    writeStoredText(section, name, text);
}

void SettingsStore::WriteNumberValue(const QString& section, const QString& name, qint32 value)
{
    writeStoredText(section, name, QString::number(value));
}

void SettingsStore::WriteFlagValue(const QString& section, const QString& name, bool value)
{
    writeStoredText(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace orvinet
