#include "decimal.h"

#include <algorithm>

namespace {

using Units = Decimal::Units;

constexpr int MaxScale = 36;

Units powerOfTen(int exponent)
{
    Units result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

bool scaleUp(Units &units, int by)
{
    for (int i = 0; i < by; ++i) {
        if (__builtin_mul_overflow(units, Units(10), &units))
            return false;
    }
    return true;
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }

    Units units = 0;
    int digits = 0;
    int scale = 0;
    bool seenPoint = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (++digits > MaxDigits)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
        if (seenPoint)
            ++scale;
    }
    if (digits == 0)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

std::optional<Decimal> Decimal::parseAmount(QStringView text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    return plain ? parse(text) : std::nullopt;
}

std::optional<Decimal> Decimal::plus(const Decimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    Units left = m_units;
    Units right = other.m_units;
    if (!scaleUp(left, scale - m_scale) || !scaleUp(right, scale - other.m_scale))
        return std::nullopt;
    Units sum = 0;
    if (__builtin_add_overflow(left, right, &sum))
        return std::nullopt;
    return Decimal(sum, scale);
}

std::optional<Decimal> Decimal::times(const Decimal &other) const
{
    Units product = 0;
    if (__builtin_mul_overflow(m_units, other.m_units, &product) || m_scale + other.m_scale > MaxScale)
        return std::nullopt;
    return Decimal(product, m_scale + other.m_scale);
}

Decimal Decimal::rounded(int scale) const
{
    if (scale < 0 || scale >= m_scale)
        return *this;
    const Units divisor = powerOfTen(m_scale - scale);
    Units quotient = m_units / divisor;
    const Units remainder = m_units % divisor;
    // half away from zero: compare twice the remainder's size with the divisor without overflowing
    const Units magnitude = remainder < 0 ? -remainder : remainder;
    if (magnitude >= divisor - magnitude)
        quotient += m_units < 0 ? -1 : 1;
    return Decimal(quotient, scale);
}

QString Decimal::toString(int decimals) const
{
    decimals = decimals < 0 ? m_scale : std::min(decimals, MaxScale);
    Decimal value = rounded(decimals);
    Units units = value.m_units;
    // a value with fewer decimals than asked for is padded with zeros
    if (value.m_scale < decimals && !scaleUp(units, decimals - value.m_scale))
        return QString();

    const bool negative = units < 0;
    if (negative)
        units = -units;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(units % 10)));
        units /= 10;
    } while (units != 0);
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals - digits.size() + 1, u'0'));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    if (negative)
        digits.prepend(u'-');
    return digits;
}

bool Decimal::fitsShownWith(int decimals) const
{
    const QString text = toString(decimals);
    return !text.isEmpty() && std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) <= MaxDigits;
}
