#pragma once

#include <optional>

#include <QString>
#include <QStringView>
#include <QtGlobal>

// Exact decimal numbers for money: an integer count of units of 10^-scale. Prices and quantities are
// parsed from their text exactly as typed, so 0.1 + 0.2 is 0.3 and never 0.30000000000000004.
class Decimal final
{
public:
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
    bool isZero() const { return m_units.isZero(); }

private:
    // A whole number with the reach of a signed 128-bit integer (-2^127 to 2^127 - 1), as a sign and a
    // magnitude in two 64-bit halves, so that no compiler's own 128-bit type is needed. An operation
    // whose result would leave that reach gives nothing.
    class Units final
    {
    public:
        Units() = default;
        Units(quint64 magnitude, bool negative) : m_low(magnitude), m_negative(negative) { }

        bool isZero() const { return m_high == 0 && m_low == 0; }
        bool isNegative() const { return m_negative && !isZero(); }

        std::optional<Units> plus(const Units &other) const;
        std::optional<Units> times(const Units &other) const;
        // Divides by ten, dropping the last digit of the magnitude, which it returns; the sign stays.
        int takeLastDigit();
        // Multiplied by ten that many times; false where it would not fit.
        bool scaleUp(int by);
        // One unit further from zero, on the side of the sign.
        void stepAwayFromZero();

    private:
        static std::optional<Units> of(quint64 high, quint64 low, bool negative);

        quint64 m_high = 0;
        quint64 m_low = 0;
        bool m_negative = false;
    };

    Decimal(Units units, int scale) : m_units(units), m_scale(scale) { }

    Units m_units;
    int m_scale = 0;
};
