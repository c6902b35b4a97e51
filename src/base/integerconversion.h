#pragma once

#include <optional>

#include <QString>

namespace orvinet {

// Text to a signed 32-bit integer: optional leading blanks, an optional sign, then decimal
// digits or "$" and hexadecimal digits, nothing after. This is the only place typed or stored
// text becomes a number.
std::optional<qint32> tryParseInteger(QStringView text);

// As tryParseInteger, but text that is not an integer raises Error("'text' は整数ではありません").
qint32 parseInteger(QStringView text);

QString notAnIntegerMessage(QStringView text);

} // namespace orvinet
