#include "cp932encoder.h"

#include <cstdlib>

#include <iconv.h>

#include <QString>

namespace orvinet {

namespace {

iconv_t openConverter(const char* to, const char* from)
{
    const iconv_t cd = iconv_open(to, from);
    // glibc always ships CP932; without it the program cannot write a single page.
    if (cd == reinterpret_cast<iconv_t>(-1))
        std::abort();
    return cd;
}

// One character's worth of conversion; empty when the converter refuses the character.
// The shift state is reset each time, so a refusal leaves nothing behind for the next call.
QByteArray convert(iconv_t cd, const char* bytes, size_t length)
{
    char buffer[16];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    if (result == size_t(-1) || inLeft != 0)
        return {};
    return QByteArray(buffer, out - buffer);
}

QByteArray utf8Of(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1).toUtf8();
}

void appendReference(QByteArray& out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(quint32(codePoint));
    out += ';';
}

} // namespace

Cp932Encoder::Cp932Encoder()
    : m_toCp932(openConverter("CP932", "UTF-8"))
    , m_fromCp932(openConverter("UTF-8", "CP932"))
{ }

Cp932Encoder::~Cp932Encoder()
{
    iconv_close(static_cast<iconv_t>(m_toCp932));
    iconv_close(static_cast<iconv_t>(m_fromCp932));
}

QByteArray Cp932Encoder::encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out += char(unit);
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            codePoint = QChar::ReplacementCharacter; // half a pair is no character at all
        }
        appendCodePoint(out, codePoint);
    }
    return out;
}

void Cp932Encoder::appendCodePoint(QByteArray& out, char32_t codePoint)
{
    const QByteArray utf8 = utf8Of(codePoint);
    const QByteArray bytes = convert(static_cast<iconv_t>(m_toCp932), utf8.constData(), size_t(utf8.size()));
    if (bytes.isEmpty()
        || convert(static_cast<iconv_t>(m_fromCp932), bytes.constData(), size_t(bytes.size())) != utf8) {
        appendReference(out, codePoint);
        return;
    }
    out += bytes;
}

} // namespace orvinet
