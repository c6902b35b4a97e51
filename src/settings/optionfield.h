#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <QString>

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

// Every option, in the order the store writes each section.
std::span<const OptionField> optionFields();

// nullptr for a name that is not an option.
const OptionField* findOptionField(QStringView name);
const OptionField& optionField(std::string_view name); // the name must exist

QString optionName(const OptionField& field);
QString sectionName(OptionSection section); // "formMain" / "formHTML"

// The value an option takes when nothing is stored. The source folder starts in the user's
// home folder, the natural place to begin on this platform.
QString defaultText(const OptionField& field);

} // namespace orvinet
