/*
 * Turns text into a signed 32-bit number, read from left to right as leading spaces, an optional
 * sign, an optional $ for hexadecimal, then digits to the very end. tryParseInteger does the
 * reading and gives nothing for bad text; parseInteger wraps it and throws an Error with the text
 * of notAnIntegerMessage instead.
 */
#include "integerconversion.h"

#include "error.h"

namespace orvinet {

std::optional<qint32> tryParseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    }
    // Spaces, a sign or $ with no digit after them are not a number.
    if (i == n)
        return std::nullopt;

    // Hexadecimal text names a 32-bit pattern ("$FFFFFFFF" is -1); decimal text must fit as a
    // signed value after its sign is applied.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value stays within 32 bits and the next step cannot
        // overflow 64, however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    qint64 result = base == 16 ? static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(value)))
                               : static_cast<qint64>(value);
    if (negative)
        result = -result;
    // Needed for negated hexadecimal: -$80000000 becomes 2147483648, one more than fits.
    if (result < INT32_MIN || result > INT32_MAX)
        return std::nullopt;
    return static_cast<qint32>(result);
}

QString notAnIntegerMessage(QStringView text)
{
    return QStringLiteral("'%1' は整数ではありません").arg(text);
}

qint32 parseInteger(QStringView text)
{
    if (const auto value = tryParseInteger(text))
        return *value;
    throw Error(notAnIntegerMessage(text));
}

} // namespace orvinet
