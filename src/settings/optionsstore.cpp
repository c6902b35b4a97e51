#include "optionsstore.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/integerconversion.h"
#include "regutl.h"

namespace orvinet {

namespace {

std::vector<const OptionField*> sectionFields(OptionSection section)
{
    std::vector<const OptionField*> fields;
    for (const auto& field : optionFields()) {
        if (field.section == section)
            fields.push_back(&field);
    }
    return fields; // in the table's order, which is the write order
}

std::vector<const OptionField*> fieldsInLoadOrder(OptionSection section)
{
    auto fields = sectionFields(section);
    std::ranges::stable_sort(fields, {}, &OptionField::loadOrder);
    return fields;
}

qint32 defaultNumber(const OptionField& field)
{
    return parseInteger(defaultText(field));
}

// A value read from the store.
struct StoreReading
{
    SettingsStore& store;
    const QString& section;
    QString name;

    QString text(const QString& defaultValue) { return store.ReadTextValue(section, name, defaultValue); }
    qint32 number(qint32 defaultValue) { return store.ReadNumberValue(section, name, defaultValue); }
    bool flag(bool defaultValue) { return store.ReadFlagValue(section, name, defaultValue); }
};

// A text given in place of the stored one, read by the store's own rules.
struct GivenTextReading
{
    const QString& given;

    QString text(const QString&) const { return given; }
    qint32 number(qint32 defaultValue) const { return numberFromStoredText(given, defaultValue); }
    bool flag(bool defaultValue) const { return flagFromStoredText(given, defaultValue); }
};

template <typename Reading> QString loadedText(const OptionField& field, Reading&& read)
{
    switch (field.kind) {
    case OptionKind::Text:
    case OptionKind::MultiLineText: {
        const QString text = read.text(defaultText(field));
        // A text that must not be empty is refilled with its default, as its box does.
        return field.minimum && text.size() < *field.minimum ? defaultText(field) : text;
    }
    case OptionKind::IntegerText:
        return read.text(defaultText(field)); // checked only when edited
    case OptionKind::DriveLetter: {
        const QString text = read.text(defaultText(field));
        return (text.isEmpty() ? defaultText(field) : text).left(1);
    }
    case OptionKind::Integer: {
        const qint32 value = read.number(defaultNumber(field));
        // A ranged number is a spinner position, which is 16 bits wide.
        if (field.minimum && (value < INT16_MIN || value > INT16_MAX))
            throw Error(QStringLiteral("範囲ﾁｪｯｸｴﾗｰ"));
        return QString::number(value);
    }
    case OptionKind::ItemIndex: {
        const qint32 value = read.number(defaultNumber(field));
        return QString::number(std::clamp(value, field.minimum.value_or(-1), field.maximum.value_or(INT32_MAX)));
    }
    case OptionKind::Flag:
        return read.flag(defaultNumber(field) != 0) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

// The value in the store's text form: numbers converted (text that is not an integer raises
// Error), flags as "1" or "0".
QString valueToSave(const OptionsSource& source, const OptionField& field)
{
    const QString text = source.optionText(field);
    switch (field.kind) {
    case OptionKind::Text:
    case OptionKind::MultiLineText:
        return text;
    case OptionKind::DriveLetter:
        return text.left(1).toLower();
    case OptionKind::Integer:
    case OptionKind::IntegerText:
    case OptionKind::ItemIndex:
        return QString::number(parseInteger(text));
    case OptionKind::Flag:
        return source.flag(field) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return text;
}

} // namespace

void loadOptions(SettingsStore& store, OptionSection section, OptionsTarget& target)
{
    const QString sectionText = sectionName(section);
    const SettingsStore::Reading reading(store);
    for (const OptionField* field : fieldsInLoadOrder(section))
        target.setOptionText(*field, loadedText(*field, StoreReading { store, sectionText, optionName(*field) }));
}

void saveOptions(SettingsStore& store, OptionSection section, const OptionsSource& source)
{
    // Every value is taken, and every number converted, before anything is written; then the
    // section is written whole, in the store's order.
    QList<std::pair<QString, QString>> values;
    for (const OptionField* field : sectionFields(section))
        values.append({ optionName(*field), valueToSave(source, *field) });
    store.WriteTextValues(sectionName(section), values);
}

void loadStoredOptions(MapOptionsSource& options, const QHash<QString, QString>& givenTexts)
{
    const QString key = QString::fromUtf16(SettingsKey);
    std::optional<SettingsStore> store;
    std::optional<SettingsStore::Reading> reading;
    if (RegKeyExists(key)) {
        store.emplace(key);
        reading.emplace(*store);
    }
    for (const OptionSection section : { OptionSection::Main, OptionSection::Html }) {
        const QString sectionText = sectionName(section);
        for (const OptionField* field : fieldsInLoadOrder(section)) {
            const QString name = optionName(*field);
            if (const auto given = givenTexts.constFind(name); given != givenTexts.cend())
                options.set(*field, loadedText(*field, GivenTextReading { *given }));
            else if (store)
                options.set(*field, loadedText(*field, StoreReading { *store, sectionText, name }));
        }
    }
}

} // namespace orvinet
