#pragma once

#include <ostream>
#include <vector>

#include <QString>

#include "settings/optiontable.h"

namespace orvinet {

// Failure messages and traces name the option.
inline std::ostream& operator<<(std::ostream& os, OptionName name)
{
    return os << name.field().name;
}

namespace test {

// An option a test case sets before it runs. A struct rather than a pair: the pair's forwarding
// constructor would hand the name on as a plain array, which the compiler can no longer check.
struct OptionSetting
{
    OptionName name;
    QString value;
};
using OptionSettings = std::vector<OptionSetting>;

} // namespace test

} // namespace orvinet
