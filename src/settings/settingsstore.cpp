#include "settingsstore.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariant>

#include "base/error.h"
#include "base/integerconversion.h"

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

// QSettings keeps one parse of each file for the whole process, keyed by the file's name. It
// parses the file again only when its size or its time stamp (to the millisecond) has changed,
// tells about a line it cannot read only the object that parsed it, and writes values whose
// save failed with the next access to that name. So the store never opens QSettings twice
// under the same name: each opening uses a name of its own and sees the file as it is now.
QString uniqueName(const QString& prefix)
{
    static quint64 counter = 0;
    return prefix + QStringLiteral(".%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// The store file, opened for reading under a name of its own: a link to it in a private folder.
class StoreReader
{
public:
    explicit StoreReader(const QString& filePath)
    {
        static QTemporaryDir linkFolder;
        if (linkFolder.isValid()) {
            const QString link = uniqueName(linkFolder.filePath(QStringLiteral("store")));
            if (QFile::link(QFileInfo(filePath).absoluteFilePath(), link))
                m_link = link;
        }
        m_settings.emplace(m_link.isEmpty() ? filePath : m_link, QSettings::IniFormat);
    }
    ~StoreReader()
    {
        m_settings.reset();
        if (!m_link.isEmpty())
            QFile::remove(m_link);
    }
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    QSettings& settings() { return *m_settings; }

private:
    QString m_link;
    std::optional<QSettings> m_settings;
};

// A new store file being made beside the old one, under names of its own; removed unless it
// replaces the old one.
class NewStoreFile
{
public:
    explicit NewStoreFile(const QString& storePath)
        : m_storePath(storePath)
    { }
    ~NewStoreFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    NewStoreFile(const NewStoreFile&) = delete;
    NewStoreFile& operator=(const NewStoreFile&) = delete;

    const QString& path() const { return m_path; }

    bool create(const QByteArray& bytes)
    {
        for (int attempt = 0; attempt < 100 && m_path.isEmpty(); ++attempt) {
            QFile file(uniqueName(m_storePath));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
                m_path = file.fileName();
                // Unbuffered, so that a short write (a full disk) shows in the count.
                return file.write(bytes) == bytes.size() && file.error() == QFileDevice::NoError;
            }
            if (!file.exists())
                return false;
        }
        return false;
    }

    bool rename()
    {
        const QString next = uniqueName(m_storePath);
        if (!moveFile(m_path, next))
            return false;
        m_path = next;
        return true;
    }

    bool replace(const QString& target)
    {
        if (!moveFile(m_path, target))
            return false;
        m_path.clear();
        return true;
    }

private:
    // Replaces whatever has the new name, in one step.
    static bool moveFile(const QString& from, const QString& to)
    {
        std::error_code error;
        std::filesystem::rename(
            std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), error);
        return !error;
    }

    QString m_storePath;
    QString m_path;
};

QMap<QString, QVariant> contentsOf(QSettings& settings)
{
    QMap<QString, QVariant> contents;
    for (const QString& key : settings.allKeys())
        contents.insert(key, settings.value(key));
    return contents;
}

// Writes the store file anew with one change made by `edit`, replacing the old file whole or
// not at all. A file QSettings cannot read whole, or that is not UTF-8 text (QSettings would
// rewrite it as such), is left as it is: rewriting it would lose what is in it.
template <typename Edit> bool rewriteStoreFile(const QString& storePath, Edit&& edit)
{
    // A store file that is a link to one kept elsewhere stays a link: the file it names is replaced.
    const QString linkTarget = QFileInfo(storePath).canonicalFilePath();
    const QString filePath = QFileInfo(storePath).isSymLink() && !linkTarget.isEmpty() ? linkTarget : storePath;
    const QFileInfo info(filePath);
    QByteArray oldBytes;
    if (info.exists()) {
        QFile oldFile(filePath);
        if (!info.isFile() || !oldFile.open(QIODevice::ReadOnly))
            return false;
        oldBytes = oldFile.readAll();
        if (oldFile.error() != QFileDevice::NoError)
            return false;
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder.decode(oldBytes));
        if (decoder.hasError())
            return false;
    }
    if (!QDir().mkpath(info.absolutePath()))
        return false;

    NewStoreFile newFile(filePath);
    if (!newFile.create(oldBytes))
        return false;
    QMap<QString, QVariant> expected;
    {
        QSettings settings(newFile.path(), QSettings::IniFormat);
        (void)settings.allKeys(); // parses every section, so that a line it cannot read shows now
        if (settings.status() != QSettings::NoError)
            return false;
        edit(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
        expected = contentsOf(settings);
    }
    // QSettings does not notice a short write (a full disk): the new file is read back, under
    // another name so that it is parsed afresh, before it takes the old one's place.
    if (!newFile.rename())
        return false;
    {
        QSettings check(newFile.path(), QSettings::IniFormat);
        if (contentsOf(check) != expected || check.status() != QSettings::NoError)
            return false;
    }
    if (info.exists() && !QFile::setPermissions(newFile.path(), QFile::permissions(filePath)))
        return false;
    return newFile.replace(filePath);
}

// Whether the store file exists and holds the group ("" for the file itself). A section exists
// once a value has been written into it.
bool hasGroup(const QString& filePath, const QString& group)
{
    if (!QFileInfo(filePath).isFile())
        return false;
    if (group.isEmpty())
        return true;
    StoreReader reader(filePath);
    QSettings& settings = reader.settings();
    if (settings.status() == QSettings::AccessError)
        return false;
    const qsizetype cut = group.lastIndexOf(u'/');
    if (cut >= 0)
        settings.beginGroup(group.left(cut));
    return settings.childGroups().contains(group.mid(cut + 1));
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

bool settingsKeyExists(const QString& keyPath)
{
    QString filePath;
    QString group;
    return settingsLocation(keyPath, filePath, group) && hasGroup(filePath, group);
}

bool makeSettingsKey(const QString& keyPath)
{
    QString filePath;
    QString group;
    if (!settingsLocation(keyPath, filePath, group) || !QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    if (QFileInfo(filePath).isFile())
        return true;
    QFile file(filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

SettingsStore::SettingsStore(const QString& keyPath)
{
    if (!settingsLocation(keyPath, m_filePath, m_group))
        m_filePath.clear();
}

QString SettingsStore::valueKey(const QString& section, const QString& name) const
{
    return (m_group.isEmpty() ? QString() : m_group + u'/') + section + u'/' + name;
}

SettingsStore::Reading::Reading(SettingsStore& store)
    : m_store(store)
{
    ++m_store.m_readings;
}

SettingsStore::Reading::~Reading()
{
    if (--m_store.m_readings == 0)
        m_store.m_snapshot.reset();
}

std::optional<QString> SettingsStore::readStoredText(const QString& section, const QString& name)
{
    if (m_filePath.isEmpty() || !QFileInfo(m_filePath).isFile())
        return std::nullopt; // the key cannot be opened
    std::optional<Snapshot> once;
    std::optional<Snapshot>& kept = m_readings > 0 ? m_snapshot : once;
    if (!kept) {
        StoreReader reader(m_filePath);
        QSettings& settings = reader.settings();
        kept.emplace(Snapshot { settings.status(), contentsOf(settings) });
    }
    // A file only partly understood gives what it holds and the defaults for the rest; a file
    // that cannot be read at all is an error.
    if (kept->status == QSettings::AccessError)
        throw cannotGetValueError(name);
    const auto found = kept->values.constFind(valueKey(section, name));
    if (found == kept->values.cend())
        return std::nullopt;
    const QVariant& value = *found;
    if (!value.isValid() || (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().isEmpty()))
        return QString(); // a value without data reads as empty text, whatever its type
    if (value.metaType().id() != QMetaType::QString)
        throw wrongDataTypeError(name);
    return value.toString();
}

void SettingsStore::writeStoredTexts(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    if (values.isEmpty())
        return;
    m_snapshot.reset(); // what is read after a write is the file as it is then
    // Failing to write a section's first value is failing to create the section.
    const bool sectionExisted
        = !m_filePath.isEmpty() && hasGroup(m_filePath, m_group.isEmpty() ? section : m_group + u'/' + section);
    const bool written = !m_filePath.isEmpty() && rewriteStoreFile(m_filePath, [&](QSettings& settings) {
        for (const auto& [name, text] : values)
            settings.setValue(valueKey(section, name), text);
    });
    if (!written)
        throw sectionExisted ? cannotSetValueError(values.front().first) : cannotCreateKeyError(section);
}

QString SettingsStore::ReadTextValue(const QString& section, const QString& name, const QString& defaultText)
{
    return readStoredText(section, name).value_or(defaultText);
}

qint32 SettingsStore::ReadNumberValue(const QString& section, const QString& name, qint32 defaultValue)
{
    const std::optional<QString> stored = readStoredText(section, name);
    return stored ? numberFromStoredText(*stored, defaultValue) : defaultValue;
}

bool SettingsStore::ReadFlagValue(const QString& section, const QString& name, bool defaultValue)
{
    return ReadNumberValue(section, name, defaultValue ? 1 : 0) != 0;
}

qint32 numberFromStoredText(QString text, qint32 defaultValue)
{
    // Hexadecimal written the C way ("0x0A") is taken as the program writes it ("$0A").
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text.replace(0, 2, u'$');
    return tryParseInteger(text).value_or(defaultValue);
}

bool flagFromStoredText(const QString& text, bool defaultValue)
{
    return numberFromStoredText(text, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteTextValue(const QString& section, const QString& name, const QString& text)
{
    writeStoredTexts(section, { { name, text } });
}

void SettingsStore::WriteNumberValue(const QString& section, const QString& name, qint32 value)
{
    writeStoredTexts(section, { { name, QString::number(value) } });
}

void SettingsStore::WriteFlagValue(const QString& section, const QString& name, bool value)
{
    writeStoredTexts(section, { { name, value ? QStringLiteral("1") : QStringLiteral("0") } });
}

void SettingsStore::WriteTextValues(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    writeStoredTexts(section, values);
}

} // namespace orvinet
