#pragma once

#include <QByteArray>
#include <QStringView>

namespace orvinet {

// Turns the program's Unicode text into the Windows-31J (CP932) bytes the pages declare.
// A character CP932 cannot hold becomes an HTML numeric character reference, so nothing a
// title or a name holds is lost; ASCII passes through unchanged.
class Cp932Encoder
{
public:
    enum class Fidelity {
        // The nearest CP932 character, as Windows converts text: U+301C WAVE DASH becomes
        // 0x8160, which browsers read back as U+FF5E. Right for text the user typed as HTML,
        // where a character reference might land inside a script.
        Nearest,
        // Only bytes that read back as the very same character; anything else becomes a
        // reference. Names of files must survive the round trip or their links break.
        Exact,
    };

    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    QByteArray encode(QStringView text, Fidelity fidelity);

private:
    void appendCodePoint(QByteArray& out, char32_t codePoint, Fidelity fidelity);

    void* m_toCp932;
    void* m_fromCp932;
};

} // namespace orvinet
