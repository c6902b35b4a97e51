/*
 * Maps PageStyle 1 to Modern and every other value to Classic.
 */
#include "pagestyle.h"

#include "settings/optionssource.h"

namespace orvinet {

PageStyle pageStyleOf(const OptionsSource& options)
{
    return options.integer("PageStyle") == 1 ? PageStyle::Modern : PageStyle::Classic;
}

} // namespace orvinet
