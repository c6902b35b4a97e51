#pragma once

namespace orvinet {

class OptionsSource;

// The look of a run's catalog, fixed for the whole run: the classic pages in CP932, or the
// modern ones in UTF-8 that reflow to the window.
enum class PageStyle { Classic, Modern };

// The style the PageStyle option asks for; the run and the catalog it writes read it the same way,
// so they never disagree on which pages are made.
PageStyle pageStyleOf(const OptionsSource& options);

} // namespace orvinet
