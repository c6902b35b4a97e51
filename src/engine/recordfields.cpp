/*
 * Writes and reads the fields of a tab-separated record line. A line is first split at its tabs,
 * then each field is decoded as a name or checked as a number. Escaping on the way out keeps tabs
 * out of names, which is what makes the plain split correct. Readers return nothing for a
 * malformed field instead of a repaired value.
 */
#include "engine/recordfields.h"

#include <cctype>

namespace orvinet {

QByteArray encodedRecordName(const QString& name)
{
    QByteArray out;
    for (const char c : name.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' is escaped too, or a name holding "%41" would come back as "A". A tab becomes "%09",
        // padded to the two digits the reader demands.
        if (byte < 0x20 || byte == 0x7F || byte == '%')
            out.append('%').append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        else
            out.append(c);
    }
    return out;
}

std::optional<QByteArray> unescapedRecordField(QByteArrayView field)
{
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '%'
            && (i + 2 >= field.size() || !std::isxdigit(static_cast<unsigned char>(field[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(field[i + 2]))))
            return std::nullopt;
    }
    return QByteArray::fromPercentEncoding(field.toByteArray());
}

std::optional<QString> decodedRecordName(QByteArrayView field)
{
    const std::optional<QByteArray> unescaped = unescapedRecordField(field);
    if (!unescaped)
        return std::nullopt;
    const QByteArray& bytes = *unescaped;
    const QString name = QString::fromUtf8(bytes);
    // Checked after unescaping, so "%2F" is refused like a bare slash. Bytes that are not valid
    // UTF-8 do not survive the round trip and fail the last comparison.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0))
        || name.toUtf8() != bytes)
        return std::nullopt;
#ifdef Q_OS_WIN
    // A separator there; elsewhere an ordinary character of a picture's name, which must come back.
    if (name.contains(u'\\'))
        return std::nullopt;
#endif
    return name;
}

std::optional<qint64> recordNumber(QByteArrayView field, qint64 least, qint64 most)
{
    // The longest qint64, -9223372036854775808, has 20 characters.
    if (field.isEmpty() || field.size() > 20)
        return std::nullopt;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (!(std::isdigit(static_cast<unsigned char>(field[i])) || (i == 0 && field[i] == '-' && field.size() > 1)))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    // Twenty digits can still overflow; ok is false then.
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

// The views point into the line's bytes, which must outlive them.
QList<QByteArrayView> recordFields(QByteArrayView line)
{
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    // Runs one step past the end to close the last field: "a", tab gives "a" and an empty field.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            parts.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace orvinet
