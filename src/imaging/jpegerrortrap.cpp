#include "imaging/jpegerrortrap.h"

#include <cstring>

#include <jerror.h>

namespace orvinet {

namespace {

void jumpOnFatalError(j_common_ptr info)
{
    // The manager is the first member of the trap, so the trap begins where the manager does.
    auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

void noteWarning(j_common_ptr info, int level)
{
    if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF)
        return;
    reinterpret_cast<JpegErrorTrap*>(info->err)->endedEarly = true;
}

void ignoreOutput(j_common_ptr) { }

} // namespace

void failWith(j_common_ptr info, const char* reason)
{
    auto* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    std::strncpy(trap->message, reason, sizeof trap->message - 1);
    // No libjpeg error: the code left from an earlier message must not pass for this one's.
    info->err->msg_code = JMSG_NOMESSAGE;
    std::longjmp(trap->jump, 1);
}

jpeg_error_mgr* installErrorTrap(JpegErrorTrap& trap)
{
    jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
    manager->error_exit = jumpOnFatalError;
    manager->emit_message = noteWarning;
    manager->output_message = ignoreOutput;
    std::memset(trap.message, 0, sizeof trap.message);
    trap.endedEarly = false;
    return manager;
}

} // namespace orvinet
