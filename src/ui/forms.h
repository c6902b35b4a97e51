#pragma once

namespace orvinet {

class TformHTML;
class TformIgnoreSizeSetting;
class TformLogViewer;
class TformMain;

// The four long-lived windows, reachable program-wide. Each is set as soon as its object
// exists and cleared when it is destroyed at shutdown.
extern TformMain* formMain;
extern TformIgnoreSizeSetting* formIgnoreSizeSetting;
extern TformLogViewer* formLogViewer;
extern TformHTML* formHTML;

} // namespace orvinet
