#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// Exact decimal numbers for money: an integer count of units of 10^-scale. Prices and quantities are
// parsed from their text exactly as typed, so 0.1 + 0.2 is 0.3 and never 0.30000000000000004.
class Decimal final
{
public:
    __extension__ typedef __int128 Units;

    // Most digits a number may have; products of two such numbers still fit in Units.
    static constexpr int MaxDigits = 18;

    Decimal() = default;

    // The C-locale form: an optional sign, digits with at most one decimal point ("12", "12.5", "12.",
    // ".5"), blanks around it allowed; no exponent, no thousands separators. Anything else, and numbers
    // of more than MaxDigits digits, give nothing.
    static std::optional<Decimal> parse(QStringView text);
    // A plain amount, as the clerk types one: ASCII digits with at most one decimal point, nothing else
    // (no sign, no blanks, no separators), at most MaxDigits digits.
    static std::optional<Decimal> parseAmount(QStringView text);

    // Nothing where the result would not fit.
    std::optional<Decimal> plus(const Decimal &other) const;
    std::optional<Decimal> times(const Decimal &other) const;

    // Rounded half away from zero ("half-up") to the given number of decimals, shown with exactly that
    // many decimals ("0.30", "99999990.00"); a negative count shows every decimal the value has. A value
    // that rounds to zero shows without a sign.
    QString toString(int decimals = -1) const;

    // Rounded half away from zero to at most that many decimals; a negative count keeps every decimal.
    Decimal rounded(int decimals) const;
    // Whether the value, shown with that many decimals, has at most MaxDigits digits: a text that
    // parse reads back.
    bool fitsShownWith(int decimals) const;

    int decimals() const { return m_scale; }
    bool isZero() const { return m_units == 0; }

private:
    Decimal(Units units, int scale) : m_units(units), m_scale(scale) { }

    Units m_units = 0;
    int m_scale = 0;
};
