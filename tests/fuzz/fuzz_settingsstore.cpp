// The settings store loading a store file of any content: the options come back or the store's
// own error is raised, and nothing else happens.
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "base/error.h"
#include "settings/optionsstore.h"
#include "settings/optionssource.h"
#include "settings/settingsstore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("Dorlesk_Mivra.ini"));
        setSettingsFilePathForTesting(file);
        return file;
    }();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    MapOptionsSource options;
    try {
        loadStoredOptions(options);
        SettingsStore store;
        (void)store.ReadTextValue(QStringLiteral("formHTML"), QStringLiteral("Title"), QString());
        (void)store.ReadNumberValue(QStringLiteral("formMain"), QStringLiteral("Left"), 0);
        (void)store.ReadFlagValue(QStringLiteral("formHTML"), QStringLiteral("NoAlt"), false);
    } catch (const Error&) {
        // a value of the wrong type or out of range: the store's own report
    }
    return 0;
}
