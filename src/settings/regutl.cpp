/*
 * Passes key checks and creation on to the settings store and keeps window geometry in it, with
 * keyPath as the parent of the window's section.
 */
#include "regutl.h"

#include "settingsstore.h"

namespace orvinet {

bool RegKeyExists(const QString& path)
{
    return settingsKeyExists(path);
}

void RegMakeKey(const QString& path)
{
    (void)makeSettingsKey(path); // a store that cannot be made leaves the program on its defaults
}

void LoadFormGeometry(WindowGeometry& window, const QString& keyPath)
{
    SettingsStore store(keyPath);
    // Keeps one snapshot for the four reads, so the file is parsed once and the values belong
    // together.
    const SettingsStore::Reading reading(store);
    const QString section = window.geometryName();
    // Stored text that is no integer also leaves the current value; an Error at a later value
    // keeps those already set.
    window.setGeometryLeft(store.ReadNumberValue(section, QStringLiteral("Left"), window.geometryLeft()));
    window.setGeometryTop(store.ReadNumberValue(section, QStringLiteral("Top"), window.geometryTop()));
    window.setGeometryWidth(store.ReadNumberValue(section, QStringLiteral("Width"), window.geometryWidth()));
    window.setGeometryHeight(store.ReadNumberValue(section, QStringLiteral("Height"), window.geometryHeight()));
}

void SaveFormGeometry(WindowGeometry& window, const QString& keyPath)
{
    SettingsStore store(keyPath);
    const QString section = window.geometryName();
    // One call for all four, since separate writes could fail midway and mix old and new numbers.
    store.WriteTextValues(section,
        {
            { QStringLiteral("Left"), QString::number(window.geometryLeft()) },
            { QStringLiteral("Top"), QString::number(window.geometryTop()) },
            { QStringLiteral("Width"), QString::number(window.geometryWidth()) },
            { QStringLiteral("Height"), QString::number(window.geometryHeight()) },
        });
}

} // namespace orvinet
