#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace orvinet {

// libjpeg's error manager for one compressor or decompressor. A fatal libjpeg error keeps its
// message (and its code in manager.msg_code) and jumps back to the setjmp armed in `jump`.
// Recoverable damage decodes as best it can; of the warnings, the one that says the data ended
// early is kept, as the file it comes from is cut short; the others and trace messages are
// dropped.
//
// Whoever arms `jump` must be a function that holds no object with a destructor and returns
// a plain failure to its C++ caller: no C++ exception and no unwinding crosses libjpeg's frames.
struct JpegErrorTrap
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly; // libjpeg ran out of data and went on as if the file ended there
};

// Fills `trap` and returns the manager to put into the libjpeg struct's `err` field.
jpeg_error_mgr* installErrorTrap(JpegErrorTrap& trap);

// Ends the libjpeg call under way as a fatal error with `reason` as its message; for limits the
// program sets itself, from inside libjpeg's callbacks.
[[noreturn]] void failWith(j_common_ptr info, const char* reason);

} // namespace orvinet
