#pragma once

#include <optional>
#include <string_view>

namespace orvinet {

enum class OptionSection { Main, Html };

enum class OptionKind {
    Text, // one line, as typed
    MultiLineText, // lines joined by CR LF
    Integer, // decimal text of a signed 32-bit number
    IntegerText, // a number the user types; kept as the typed text
    Flag, // "1" or "0"
    ItemIndex, // index of the selected radio button, -1 for none
    DriveLetter, // only the first character counts
};

// One user-settable value. The name is the store's value name and the name every reader uses.
struct OptionField
{
    std::string_view name;
    OptionSection section;
    OptionKind kind;
    std::string_view defaultText; // UTF-8, in the store's text form
    // For numbers the range the user may set (a ranged Integer is a spinner position, which is
    // 16 bits wide); for texts the least length, an emptied text being refilled with the default.
    std::optional<int> minimum;
    std::optional<int> maximum;
    int loadOrder; // place in its section when a window loads it, which is not the write order
};

} // namespace orvinet
