#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace orvinet {

// The fields of the program's record files: lines of tab-separated fields, names kept as UTF-8
// with '%', control characters and DEL written as %XX, so a name holding a tab or a line break
// stays in its field.

QByteArray encodedRecordName(const QString& name);
// The bytes of an escaped field; nothing when a '%' is not followed by two hexadecimal digits.
std::optional<QByteArray> unescapedRecordField(QByteArrayView field);
// A plain file name of the folder, or nothing: a record never leads outside its folder.
std::optional<QString> decodedRecordName(QByteArrayView field);
// Plain decimal digits with an optional minus sign, within least..most; nothing otherwise.
std::optional<qint64> recordNumber(QByteArrayView field, qint64 least, qint64 most);
// The line's fields, split at each tab (an empty line is one empty field).
QList<QByteArrayView> recordFields(QByteArrayView line);

} // namespace orvinet
