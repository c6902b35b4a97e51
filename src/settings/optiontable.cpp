#include <cstdlib>

#include <QDir>

#include "optionfield.h"

namespace orvinet {

namespace {

using K = OptionKind;
constexpr auto Main = OptionSection::Main;
constexpr auto Html = OptionSection::Html;

// Defaults and limits live here and nowhere else. Order within a section is the store's write order.
constexpr OptionField kFields[] = {
    { "Preamble", Main, K::Text, "_", {}, {} },
    { "Postamble", Main, K::Text, "", {}, {} },
    // The store's default differs from the edit box's design text "nails"; the load always wins.
    { "ThumDirName", Main, K::Text, "nailes", {}, {} },
    { "Drive", Main, K::DriveLetter, "/", {}, {} },
    { "Directory", Main, K::Text, "", {}, {} }, // home folder, see defaultText()
    { "ThumbX", Main, K::IntegerText, "160", 32, 200 },
    { "ThumbY", Main, K::IntegerText, "120", 32, 200 },
    { "Warning", Main, K::Flag, "0", {}, {} },
    { "IgnoreX", Main, K::Integer, "200", {}, {} },
    { "IgnoreY", Main, K::Integer, "200", {}, {} },

    { "Title", Html, K::Text, "JPEG File Catalog", {}, {} },
    { "Comment", Html, K::Text, "", {}, {} },
    { "Column", Html, K::Integer, "5", 1, 100 },
    { "Row", Html, K::Integer, "4", 1, 100 },
    { "IndexName", Html, K::Text, "index", {}, {} },
    { "IndexExt", Html, K::Text, "html", {}, {} },
    { "MaintainerName", Html, K::Text, "", {}, {} },
    { "MaintainerEmail", Html, K::Text, "", {}, {} },
    { "HEADBlock", Html, K::MultiLineText, "", {}, {} },
    { "BODYOption", Html, K::Text, "", {}, {} },
    { "TABLEOption", Html, K::Text, "", {}, {} },
    { "TROption", Html, K::Text, "", {}, {} },
    { "TDOption", Html, K::Text, "", {}, {} },
    { "ImgHTML", Html, K::MultiLineText, "", {}, {} },
    { "Header", Html, K::MultiLineText, "", {}, {} },
    { "Footer", Html, K::MultiLineText, "", {}, {} },
    { "SingleMultiPage", Html, K::ItemIndex, "0", -1, 1 },
    { "PageNum", Html, K::Flag, "0", {}, {} },
    { "DirName", Html, K::Flag, "0", {}, {} },
    { "Centering", Html, K::Flag, "0", {}, {} },
    { "ImgBorder", Html, K::Flag, "0", {}, {} },
    { "NewPage", Html, K::Flag, "0", {}, {} },
    { "NoAlt", Html, K::Flag, "0", {}, {} },
    { "CreateImgHTML", Html, K::Flag, "0", {}, {} },
    { "NameInfo", Html, K::Flag, "1", {}, {} },
    { "FileSizeInfo", Html, K::Flag, "0", {}, {} },
    { "PictureSizeInfo", Html, K::Flag, "0", {}, {} },
    { "NumberingInfo", Html, K::Flag, "0", {}, {} },
    { "DateAndTime", Html, K::Flag, "1", {}, {} },
};

} // namespace

std::span<const OptionField> optionFields()
{
    return kFields;
}

const OptionField* findOptionField(QStringView name)
{
    for (const auto& field : kFields) {
        if (QLatin1StringView(field.name.data(), qsizetype(field.name.size())) == name)
            return &field;
    }
    return nullptr;
}

const OptionField& optionField(std::string_view name)
{
    for (const auto& field : kFields) {
        if (field.name == name)
            return field;
    }
    std::abort(); // a misspelt name in the program itself
}

QString optionName(const OptionField& field)
{
    return QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
}

QString sectionName(OptionSection section)
{
    return section == OptionSection::Main ? QStringLiteral("formMain") : QStringLiteral("formHTML");
}

QString defaultText(const OptionField& field)
{
    if (field.name == "Directory")
        return QDir::homePath();
    return QString::fromUtf8(field.defaultText.data(), qsizetype(field.defaultText.size()));
}

} // namespace orvinet
