#pragma once
// A colour as the component properties and the point of sale store it: 0x00BBGGRR, red in the lowest
// byte. A value whose top bit is set names a system colour by the index in its lowest byte; it stands for
// that colour's value at the moment of use, read from the current Qt palette.
#include <QColor>
#include <cstdint>

namespace platform {

class TColor {
public:
    constexpr TColor() = default;
    constexpr TColor(std::uint32_t value) : m_value(value) {}
    static constexpr TColor fromRgb(int r, int g, int b) {
        return TColor(std::uint32_t(r & 0xff) | std::uint32_t(g & 0xff) << 8 | std::uint32_t(b & 0xff) << 16);
    }
    static TColor fromQColor(const QColor& color) {
        return fromRgb(color.red(), color.green(), color.blue());
    }

    constexpr std::uint32_t value() const { return m_value; }
    constexpr operator std::uint32_t() const { return m_value; }
    constexpr bool isSystem() const { return (m_value & 0x80000000u) != 0; }
    constexpr bool isNone() const { return m_value == 0x1FFFFFFFu; }

    // The present value: a system colour is looked up now; clNone and clDefault give an invalid QColor.
    QColor toQColor() const;
    // A system colour replaced by its present value; any other value unchanged.
    TColor resolved() const;

private:
    std::uint32_t m_value = 0;
};

// The named colours the components use.
inline constexpr TColor clBlack{0x000000}, clMaroon{0x000080}, clGreen{0x008000}, clOlive{0x008080},
    clNavy{0x800000}, clPurple{0x800080}, clTeal{0x808000}, clGray{0x808080}, clSilver{0xC0C0C0},
    clRed{0x0000FF}, clLime{0x00FF00}, clYellow{0x00FFFF}, clBlue{0xFF0000}, clFuchsia{0xFF00FF},
    clAqua{0xFFFF00}, clWhite{0xFFFFFF}, clNone{0x1FFFFFFF}, clDefault{0x20000000};

// System colours: the top bit and the index of the colour.
inline constexpr TColor clScrollBar{0x80000000}, clBackground{0x80000001}, clActiveCaption{0x80000002},
    clInactiveCaption{0x80000003}, clMenu{0x80000004}, clWindow{0x80000005}, clWindowFrame{0x80000006},
    clMenuText{0x80000007}, clWindowText{0x80000008}, clCaptionText{0x80000009}, clActiveBorder{0x8000000A},
    clInactiveBorder{0x8000000B}, clAppWorkSpace{0x8000000C}, clHighlight{0x8000000D},
    clHighlightText{0x8000000E}, clBtnFace{0x8000000F}, clBtnShadow{0x80000010}, clGrayText{0x80000011},
    clBtnText{0x80000012}, clInactiveCaptionText{0x80000013}, clBtnHighlight{0x80000014},
    cl3DDkShadow{0x80000015}, cl3DLight{0x80000016}, clInfoText{0x80000017}, clInfoBk{0x80000018};

} // namespace platform
