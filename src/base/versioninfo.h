#pragma once

#include <span>
#include <string_view>

#include <QString>

namespace orvinet {

// One string of the program's version information: its block ("041103A4" is Japanese,
// code page 932), its key and its value.
struct VersionString
{
    std::u16string_view block;
    std::u16string_view key;
    std::u16string_view value;
};

// The strings the program carries; the Windows build makes its version resource from the same
// table.
std::span<const VersionString> versionStrings();

// The value of the key `name` in the block "041103A4", or empty text when there is none.
QString ReadVersionString(const QString& name);

// As ReadVersionString, over a given table.
QString ReadVersionString(std::span<const VersionString> table, const QString& name);

} // namespace orvinet
