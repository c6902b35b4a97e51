#pragma once

#include <QByteArray>
#include <QStringView>

namespace orvinet {

// Turns the program's Unicode text into the Windows-31J (CP932) bytes the pages declare.
// A character is written as CP932 bytes only when those bytes read back as the very same
// character; anything else becomes an HTML numeric character reference, so nothing a title or
// a name holds is lost or changed. ASCII passes through unchanged.
//
// The round trip matters: iconv maps U+301C WAVE DASH (what input methods here produce for
// "〜") to 0x8160, which reads back as U+FF5E, and U+00A5 YEN SIGN to 0x5C, a backslash; a file
// name spelt with either would no longer reach its file.
class Cp932Encoder
{
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    QByteArray encode(QStringView text);

private:
    void appendCodePoint(QByteArray& out, char32_t codePoint);

    void* m_toCp932;
    void* m_fromCp932;
};

} // namespace orvinet
