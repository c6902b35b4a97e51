/*
 * Puts a picture's fault into words for the log and for message boxes. Both readings come from one
 * constant table, searched by fault, so the English and Japanese sentences of a fault stay side by
 * side. The functions that take a path build a fixed sentence around it and hand it to withReason,
 * which adds the fault's sentence. A fault without a row yields an empty reason, and the fixed
 * sentence then stands alone.
 */
#include "engine/picturefaulttexts.h"

#include <algorithm>
#include <iterator>

namespace orvinet {

namespace {

// Holds bare pointers to UTF-16 literals, which live as long as the program, so the table can be
// constexpr and nothing has to be freed.
struct FaultText
{
    PictureFault fault;
    const char16_t* log;
    const char16_t* message;
};

// Every fault's words, in one place.
constexpr FaultText kFaultTexts[] = {
    { PictureFault::Missing, u"The file is missing.", u"ファイルがありません。" },
    { PictureFault::Unreadable, u"The file cannot be read.", u"ファイルを読み込めません。" },
    { PictureFault::Empty, u"The file is empty.", u"ファイルが空です。" },
    { PictureFault::NotJpeg, u"The file is not a JPEG picture.", u"JPEG 画像ではありません。" },
    { PictureFault::HeaderCutShort, u"The file is cut short within its header.",
        u"ファイルが見出し部分の途中で切れています。" },
    { PictureFault::DamagedHeader, u"Its JPEG header is damaged.", u"JPEG の見出し部分が壊れています。" },
    { PictureFault::DamagedData, u"Its picture data is damaged and cannot be decoded.",
        u"画像データが壊れていて展開できません。" },
    { PictureFault::TooLarge, u"The picture is too large to draw.", u"画像が大きすぎて描画できません。" },
    { PictureFault::NoMemory, u"There is not enough memory to draw it.", u"描画するためのメモリが足りません。" },
    { PictureFault::NoBox, u"The thumbnail size is not a number.", u"サムネイルのサイズが数値ではありません。" },
    { PictureFault::NotHeif, u"The file is not a HEIF picture.", u"HEIF 画像ではありません。" },
    { PictureFault::DamagedContainer, u"Its HEIF structure is damaged.", u"HEIF の構造が壊れています。" },
    { PictureFault::HeifCutShort, u"The file is cut short.", u"ファイルが途中で切れています。" },
    { PictureFault::OverLimits, u"Its HEIF structure goes beyond the limits set for reading it.",
        u"HEIF の構造が読み込みの制限を超えています。" },
    { PictureFault::UnsupportedCoding, u"Its picture is coded in a way that cannot be decoded.",
        u"画像の符号化方式に対応していません。" },
    { PictureFault::CutShort, u"The file is cut short: converted with its lower part grey.",
        u"ファイルが途中で切れています。下の部分を灰色にして変換しました。" },
};

// The result points into the static table and stays valid. It is null for a fault without a row,
// so callers test it before reading a text.
const FaultText* textOf(PictureFault fault)
{
    const auto found = std::find_if(
        std::begin(kFaultTexts), std::end(kFaultTexts), [fault](const FaultText& text) { return text.fault == fault; });
    return found == std::end(kFaultTexts) ? nullptr : found;
}

// A reason on a line or after a sentence of its own; nothing for a picture without a fault.
QString withReason(const QString& start, const QString& separator, const QString& reason)
{
    // The separator goes in only with a reason, so no line ends in a stray blank or line break.
    return reason.isEmpty() ? start : start + separator + reason;
}

} // namespace

QString faultLogText(PictureFault fault)
{
    const FaultText* text = textOf(fault);
    // The null string counts as empty in withReason, which is how a fault without a row adds
    // nothing.
    return text ? QString::fromUtf16(text->log) : QString();
}

QString faultMessageText(PictureFault fault)
{
    const FaultText* text = textOf(fault);
    return text ? QString::fromUtf16(text->message) : QString();
}

QString failedPictureLogLine(const QString& path, PictureFault fault)
{
    // For "a.jpg" and Empty this gives "a.jpg is corrupt. The file is empty."
    return withReason(path + QStringLiteral(" is corrupt."), QStringLiteral(" "), faultLogText(fault));
}

QString failedPictureMessage(const QString& path, PictureFault fault)
{
    return withReason(
        path + QStringLiteral(" ファイルが壊れています！"), QStringLiteral("\n"), faultMessageText(fault));
}

QString unexpectedFailureMessage(const QString& path, PictureFault fault)
{
    // The path ends the fixed sentence here, so the reason starts on the line below it.
    return withReason(
        QStringLiteral("予期せぬエラーです！ File name is ") + path, QStringLiteral("\n"), faultMessageText(fault));
}

} // namespace orvinet
