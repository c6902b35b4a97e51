#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include <QString>

#include "optionfield.h"

namespace orvinet {

// Every option, in the order the store writes each section. Defaults and limits live here and
// nowhere else; the last column is the order in which the window loads them. The table is
// visible to the compiler so that the names the program itself uses are checked as it builds.
inline constexpr auto kOptionFields = [] {
    using K = OptionKind;
    using enum OptionSection;
    return std::to_array<OptionField>({
        { "Preamble", Main, K::Text, "_", {}, {}, 3 },
        { "Postamble", Main, K::Text, "", {}, {}, 4 },
        // The store's default differs from the edit box's design text "nails"; the load always wins.
        { "ThumDirName", Main, K::Text, "nailes", {}, {}, 2 },
        { "Drive", Main, K::DriveLetter, "/", {}, {}, 5 },
        { "Directory", Main, K::Text, "", {}, {}, 6 }, // home folder, see defaultText()
        { "ThumbX", Main, K::IntegerText, "160", 32, 200, 0 },
        { "ThumbY", Main, K::IntegerText, "120", 32, 200, 1 },
        { "Warning", Main, K::Flag, "0", {}, {}, 9 },
        { "IgnoreX", Main, K::Integer, "200", {}, {}, 7 },
        { "IgnoreY", Main, K::Integer, "200", {}, {}, 8 },
        // Stored after the values above, so a store from an earlier version loads unchanged.
        { "AutoRotate", Main, K::Flag, "1", {}, {}, 10 },
        { "OnlyChanged", Main, K::Flag, "0", {}, {}, 11 },
        { "ConvertToSrgb", Main, K::Flag, "1", {}, {}, 12 },
        // The window's own: the batch command never opens a browser.
        { "OpenCatalogWhenDone", Main, K::Flag, "0", {}, {}, 13 },
        { "SmoothThumbnails", Main, K::Flag, "0", {}, {}, 14 },
        // Phone pictures (".heic", ".heif", ".hif") listed beside the JPEG files.
        { "HeifPictures", Main, K::Flag, "1", {}, {}, 15 },
        // The window's own, as the batch command has --recursive: a job of a spread-out tree
        // converts its one folder whatever the window stored.
        { "Recursive", Main, K::Flag, "0", {}, {}, 16 },

        { "Title", Html, K::Text, "JPEG File Catalog", {}, {}, 0 },
        { "Comment", Html, K::Text, "", {}, {}, 1 },
        { "Column", Html, K::Integer, "5", 1, 100, 2 },
        { "Row", Html, K::Integer, "4", 1, 100, 3 },
        { "IndexName", Html, K::Text, "index", 1, {}, 4 },
        { "IndexExt", Html, K::Text, "html", 1, {}, 5 },
        { "MaintainerName", Html, K::Text, "", {}, {}, 6 },
        { "MaintainerEmail", Html, K::Text, "", {}, {}, 7 },
        { "HEADBlock", Html, K::MultiLineText, "", {}, {}, 8 },
        { "BODYOption", Html, K::Text, "", {}, {}, 9 },
        { "TABLEOption", Html, K::Text, "", {}, {}, 10 },
        { "TROption", Html, K::Text, "", {}, {}, 11 },
        { "TDOption", Html, K::Text, "", {}, {}, 12 },
        { "ImgHTML", Html, K::MultiLineText, "", {}, {}, 15 },
        { "Header", Html, K::MultiLineText, "", {}, {}, 13 },
        { "Footer", Html, K::MultiLineText, "", {}, {}, 14 },
        { "SingleMultiPage", Html, K::ItemIndex, "0", -1, 1, 16 },
        { "PageNum", Html, K::Flag, "0", {}, {}, 17 },
        { "DirName", Html, K::Flag, "0", {}, {}, 18 },
        { "Centering", Html, K::Flag, "0", {}, {}, 19 },
        { "ImgBorder", Html, K::Flag, "0", {}, {}, 20 },
        { "NewPage", Html, K::Flag, "0", {}, {}, 21 },
        { "NoAlt", Html, K::Flag, "0", {}, {}, 22 },
        { "CreateImgHTML", Html, K::Flag, "0", {}, {}, 23 },
        { "NameInfo", Html, K::Flag, "1", {}, {}, 24 },
        { "FileSizeInfo", Html, K::Flag, "0", {}, {}, 25 },
        { "PictureSizeInfo", Html, K::Flag, "0", {}, {}, 26 },
        { "NumberingInfo", Html, K::Flag, "0", {}, {}, 27 },
        { "DateAndTime", Html, K::Flag, "1", {}, {}, 28 },
        // Stored after the values above, so a store from an earlier version loads unchanged:
        // 1 the modern pages; 0, the default, and any other number the classic ones.
        { "PageStyle", Html, K::Integer, "0", 0, 1, 29 },
        // The longest side of the screen-size copy a modern picture page shows; 0 (or less) shows
        // the original itself. Larger than 16384 counts as 16384.
        { "DisplaySize", Html, K::Integer, "2048", 0, 16384, 30 },
        { "LinkOriginal", Html, K::Flag, "1", {}, {}, 31 },
        // The catalog's order: 0, the default, by name (any number but 1 and 2 too); 1 by the
        // date taken, the file's time for a picture without one; 2 by the file's time.
        { "SortOrder", Html, K::Integer, "0", 0, 2, 32 },
        // Caption lines from the picture's own data: the date taken, the camera, the title.
        { "DateTakenInfo", Html, K::Flag, "0", {}, {}, 33 },
        { "CameraInfo", Html, K::Flag, "0", {}, {}, 34 },
        { "TitleInfo", Html, K::Flag, "0", {}, {}, 35 },
    });
}();

constexpr std::span<const OptionField> optionFields()
{
    return kOptionFields;
}

// Reached only while compiling, and only for a name that is no option: never defined, so the
// build stops at the misspelt name with this function's name in the message.
void noOptionHasThisName(std::string_view name);

// An option as the program's own code names it. A string literal is checked against the table
// by the compiler, so a misspelt name does not build; a field found by a run-time lookup passes
// as it is. Names that come from outside go through findOptionField() instead.
class OptionName
{
public:
    template <std::size_t N>
    consteval OptionName(const char (&name)[N])
        : m_field(&fieldNamed(std::string_view(name, N - 1)))
    { }
    constexpr OptionName(const OptionField& field)
        : m_field(&field)
    { }

    constexpr const OptionField& field() const { return *m_field; }

    friend constexpr bool operator==(OptionName, OptionName) = default;

private:
    static consteval const OptionField& fieldNamed(std::string_view name)
    {
        for (const auto& field : kOptionFields) {
            if (field.name == name)
                return field;
        }
        noOptionHasThisName(name);
        return kOptionFields.front();
    }

    const OptionField* m_field;
};

constexpr const OptionField& optionField(OptionName name)
{
    return name.field();
}

// nullptr for a name that is not an option.
const OptionField* findOptionField(QStringView name);

QString optionName(const OptionField& field);
QString sectionName(OptionSection section); // "formMain" / "formHTML"

// The value an option takes when nothing is stored. The source folder starts in the user's
// home folder, the natural place to begin on this platform.
QString defaultText(const OptionField& field);

} // namespace orvinet
