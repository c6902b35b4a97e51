#include "regutl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "settingsstore.h"

namespace orvinet {

bool RegKeyExists(const QString& path)
{
    QString filePath;
    QString group;
    if (!settingsLocation(path, filePath, group) || !QFileInfo(filePath).isFile())
        return false;
    if (group.isEmpty())
        return true;
    // A section exists once a value has been written into it.
    QSettings settings(filePath, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return false;
    const qsizetype cut = group.lastIndexOf(u'/');
    if (cut >= 0)
        settings.beginGroup(group.left(cut));
    return settings.childGroups().contains(group.mid(cut + 1));
}

void RegMakeKey(const QString& path)
{
    QString filePath;
    QString group;
    if (!settingsLocation(path, filePath, group))
        return;
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return;
    QFile file(filePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

void LoadFormGeometry(WindowGeometry& window, const QString& keyPath)
{
    SettingsStore store(keyPath);
    const QString section = window.geometryName();
    window.setGeometryLeft(store.ReadNumberValue(section, QStringLiteral("Left"), window.geometryLeft()));
    window.setGeometryTop(store.ReadNumberValue(section, QStringLiteral("Top"), window.geometryTop()));
    window.setGeometryWidth(store.ReadNumberValue(section, QStringLiteral("Width"), window.geometryWidth()));
    window.setGeometryHeight(store.ReadNumberValue(section, QStringLiteral("Height"), window.geometryHeight()));
}

void SaveFormGeometry(WindowGeometry& window, const QString& keyPath)
{
    SettingsStore store(keyPath);
    const QString section = window.geometryName();
    store.WriteNumberValue(section, QStringLiteral("Left"), window.geometryLeft());
    store.WriteNumberValue(section, QStringLiteral("Top"), window.geometryTop());
    store.WriteNumberValue(section, QStringLiteral("Width"), window.geometryWidth());
    store.WriteNumberValue(section, QStringLiteral("Height"), window.geometryHeight());
}

} // namespace orvinet
