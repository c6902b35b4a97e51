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
