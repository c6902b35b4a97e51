/*
 * Picks the source of an option by its field's section.
 */
#include "sectionedoptions.h"

namespace orvinet {

// Both sources are kept by reference and must outlive this object.
SectionedOptions::SectionedOptions(const OptionsSource& mainOptions, const OptionsSource& htmlOptions)
    : m_main(mainOptions)
    , m_html(htmlOptions)
{ }

QString SectionedOptions::optionText(const OptionField& field) const
{
    return field.section == OptionSection::Main ? m_main.optionText(field) : m_html.optionText(field);
}

} // namespace orvinet
