/*
 * Turns exceptions that escape a handler into one error report and a false result.
 */
#pragma once

#include <exception>
#include <new>

#include "error.h"

namespace orvinet {

template <typename Handler> bool runReportingErrors(MessageSink& sink, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const Error& e) {
        reportGeneralError(sink, e.message());
    } catch (const std::bad_alloc&) {
        // Must be caught ahead of std::exception, its base class, or this text would never be
        // shown.
        reportGeneralError(sink, QStringLiteral("メモリが不足しています"));
    } catch (const std::exception& e) {
        reportGeneralError(sink, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace orvinet
