#pragma once

#include <QHash>
#include <QString>

#include "optionssource.h"
#include "settingsstore.h"

namespace orvinet {

// Where loaded options go: the controls of a window, or a map for the batch command. The text is
// in the store's text forms ("10", "1"/"0", CR LF between lines).
class OptionsTarget
{
public:
    virtual ~OptionsTarget() = default;
    virtual void setOptionText(const OptionField& field, const QString& text) = 0;
};

// Reads one section's options in the order the window loads them and hands each to the target
// as soon as it is read. Missing values give their defaults. Numbers and flags come in their
// plain text forms ("0x0A" is "10", a flag "2" is "1"); ThumbX and ThumbY as stored, unchecked;
// Drive as its first character; SingleMultiPage clamped to -1..1; an empty IndexName or
// IndexExt as its default. Raises Error at the first value that cannot be taken (not a string,
// Column or Row outside 16 bits); the values before it have reached the target.
void loadOptions(SettingsStore& store, OptionSection section, OptionsTarget& target);

// Writes one section's options in the store's order, with one replacement of the store file.
// Every number is converted before anything is written, so text that is not an integer raises
// Error and leaves the store as it was; so does a write that fails.
void saveOptions(SettingsStore& store, OptionSection section, const OptionsSource& source);

// Both sections from the store into the map, for the batch command. Only reads: a missing store
// leaves every default, and the file is never created or written. A value of givenTexts (by
// option name) is read in place of the stored text, by the same rules, so it gives what the
// store holding it would give. Raises Error as loadOptions.
void loadStoredOptions(MapOptionsSource& options, const QHash<QString, QString>& givenTexts = {});

} // namespace orvinet
