#include "versioninfo.h"

#include "base/versiontable.h"

namespace orvinet {

std::span<const VersionString> versionStrings()
{
    return kVersionStrings;
}

QString ReadVersionString(std::span<const VersionString> table, const QString& name)
{
    // The block is fixed: no other language or code page is tried.
    static constexpr std::u16string_view wantedBlock = u"041103A4";
    for (const auto& entry : table) {
        if (entry.block == wantedBlock && QStringView(entry.key) == name)
            return QString::fromUtf16(entry.value.data(), qsizetype(entry.value.size()));
    }
    return QString();
}

QString ReadVersionString(const QString& name)
{
    return ReadVersionString(versionStrings(), name);
}

} // namespace orvinet
