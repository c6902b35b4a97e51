#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace orvinet {

// The per-user key that holds every stored setting, one subkey (section) per window.
inline constexpr char16_t SettingsKey[] = u"\\software\\Dorlesk_Mivra";
inline QString settingsKeyPath()
{
    return QString::fromUtf16(SettingsKey);
}

// The INI file that stands for SettingsKey: $XDG_CONFIG_HOME/Dorlesk_Mivra.ini, else
// ~/.config/Dorlesk_Mivra.ini.
QString settingsFilePath();
// Puts the store somewhere else (tests); an empty path goes back to the default.
void setSettingsFilePathForTesting(const QString& path);

// Section-and-value access to one key below the user's hive. The file is opened and closed by
// each routine, so another copy of the program sees every value as soon as it is written.
// Every value is a string: integers as "%d", flags "1"/"0", texts as typed (CR LF between lines).
// A routine that reads or writes many values at once does it in one piece: a Reading reads the
// file once for all its values, and WriteTextValues replaces it once for a whole section.
//
// Reads give the default when the file, the section or the value is missing, and never create
// or change anything. Writes create the file and the section as needed and replace the file
// whole or not at all, after reading the new file back; a write that cannot be made raises
// Error. A store file that cannot be read whole (lines that are not INI, text that is not
// UTF-8) is read as far as it goes but never rewritten: a write raises Error and leaves it.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& keyPath = QString::fromUtf16(SettingsKey));

    QString ReadTextValue(const QString& section, const QString& name, const QString& defaultText);
    // "0x" in front of hexadecimal digits is taken as "$"; text that is not an integer gives
    // the default, silently.
    qint32 ReadNumberValue(const QString& section, const QString& name, qint32 defaultValue);
    bool ReadFlagValue(const QString& section, const QString& name, bool defaultValue);

    void WriteTextValue(const QString& section, const QString& name, const QString& text);
    void WriteNumberValue(const QString& section, const QString& name, qint32 value);
    void WriteFlagValue(const QString& section, const QString& name, bool value);

    // Several values of one section, in the given order, with one replacement of the file:
    // all of them are written or none. The error is that of a write of the first value.
    void WriteTextValues(const QString& section, const QList<std::pair<QString, QString>>& values);

    // While one exists, the store's reads take the file as it was at the first of them: one
    // parse for the whole routine. A write through the store ends that view.
    class Reading
    {
    public:
        explicit Reading(SettingsStore& store);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        SettingsStore& m_store;
    };

private:
    // What one parse of the file gave.
    struct Snapshot
    {
        QSettings::Status status = QSettings::NoError;
        QMap<QString, QVariant> values;
    };

    QString valueKey(const QString& section, const QString& name) const;
    std::optional<QString> readStoredText(const QString& section, const QString& name);
    void writeStoredTexts(const QString& section, const QList<std::pair<QString, QString>>& values);

    QString m_filePath; // empty when the key is not one of ours: nothing stored, nothing writable
    QString m_group; // the key's place inside the file, "" for SettingsKey itself
    int m_readings = 0;
    std::optional<Snapshot> m_snapshot; // kept while a Reading exists
};

// How the store reads a value's text as a number or a flag: "0x" in front of hexadecimal digits
// is taken as "$", and text that is not an integer gives the default.
qint32 numberFromStoredText(QString text, qint32 defaultValue);
bool flagFromStoredText(const QString& text, bool defaultValue);

// Where a key path lives: the store file and the group inside it. False for a path that is not
// SettingsKey or below it. Key names ignore letter case.
bool settingsLocation(const QString& keyPath, QString& filePath, QString& group);
// Whether the key exists: the store file for SettingsKey, a section of it for a window's key.
bool settingsKeyExists(const QString& keyPath);
// Creates the store file, empty, with its folders, unless it exists; false when it cannot.
bool makeSettingsKey(const QString& keyPath);

} // namespace orvinet
