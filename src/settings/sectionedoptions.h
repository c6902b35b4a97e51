#pragma once

#include "optionssource.h"

namespace orvinet {

// One source for a whole run: the main window's options (and the program-wide values stored
// with them) from one place, the catalog options from another.
class SectionedOptions : public OptionsSource
{
public:
    SectionedOptions(const OptionsSource& mainOptions, const OptionsSource& htmlOptions);
    QString optionText(const OptionField& field) const override;

private:
    const OptionsSource& m_main;
    const OptionsSource& m_html;
};

} // namespace orvinet
