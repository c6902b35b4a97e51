#include "optionsstore.h"

#include <algorithm>
#include <cstdint>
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

QString loadedText(SettingsStore& store, const QString& section, const OptionField& field)
{
    const QString name = optionName(field);
    switch (field.kind) {
    case OptionKind::Text:
    case OptionKind::MultiLineText: {
        const QString text = store.ReadTextValue(section, name, defaultText(field));
        // A text that must not be empty is refilled with its default, as its box does.
        return field.minimum && text.size() < *field.minimum ? defaultText(field) : text;
    }
    case OptionKind::IntegerText:
        return store.ReadTextValue(section, name, defaultText(field)); // checked only when edited
    case OptionKind::DriveLetter: {
        const QString text = store.ReadTextValue(section, name, defaultText(field));
        return (text.isEmpty() ? defaultText(field) : text).left(1);
    }
    case OptionKind::Integer: {
        const qint32 value = store.ReadNumberValue(section, name, defaultNumber(field));
        // A ranged number is a spinner position, which is 16 bits wide.
        if (field.minimum && (value < INT16_MIN || value > INT16_MAX))
            throw Error(QStringLiteral("範囲ﾁｪｯｸｴﾗｰ"));
        return QString::number(value);
    }
    case OptionKind::ItemIndex: {
        const qint32 value = store.ReadNumberValue(section, name, defaultNumber(field));
        return QString::number(std::clamp(value, field.minimum.value_or(-1), field.maximum.value_or(INT32_MAX)));
    }
    case OptionKind::Flag:
        return store.ReadFlagValue(section, name, defaultNumber(field) != 0) ? QStringLiteral("1")
                                                                             : QStringLiteral("0");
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
        return source.flag(field.name) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return text;
}

class MapTarget : public OptionsTarget
{
public:
    explicit MapTarget(MapOptionsSource& options)
        : m_options(options)
    { }
    void setOptionText(const OptionField& field, const QString& text) override { m_options.set(field, text); }

private:
    MapOptionsSource& m_options;
};

} // namespace

void loadOptions(SettingsStore& store, OptionSection section, OptionsTarget& target)
{
    const QString sectionText = sectionName(section);
    const SettingsStore::Reading reading(store);
    for (const OptionField* field : fieldsInLoadOrder(section))
        target.setOptionText(*field, loadedText(store, sectionText, *field));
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

void loadStoredOptions(MapOptionsSource& options)
{
    const QString key = QString::fromUtf16(SettingsKey);
    if (!RegKeyExists(key))
        return;
    SettingsStore store(key);
    MapTarget target(options);
    loadOptions(store, OptionSection::Main, target);
    loadOptions(store, OptionSection::Html, target);
}

} // namespace orvinet
