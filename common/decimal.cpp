/*
 * Exact decimal arithmetic: a number is a signed 128-bit whole count (Units) with a scale that
 * says how many of its last digits are decimals. parse reads digits straight into the count, so
 * nothing passes through binary floating point. plus first scales both operands up to the larger
 * scale and then adds the counts; times multiplies the counts and adds the scales. plus and times
 * give nothing when the result would leave the 128-bit reach. rounded and toString drop trailing
 * digits one at a time with takeLastDigit, and toString pads with zeros when more decimals are
 * asked for than the value has.
 */
#include "decimal.h"

#include <algorithm>

#include <QtNumeric>

namespace {

// times refuses a product with more than this many decimals, and toString never shows more.
constexpr int MaxScale = 36;
constexpr quint64 LowWord = 0xFFFFFFFF;
constexpr quint64 HighestBit = quint64(1) << 63;

// The product of two 64-bit numbers in two 64-bit halves, from four products of 32-bit halves.
void multiplyFully(quint64 a, quint64 b, quint64 &high, quint64 &low)
{
    const quint64 lowLow = (a & LowWord) * (b & LowWord);
    const quint64 lowHigh = (a & LowWord) * (b >> 32);
    const quint64 highLow = (a >> 32) * (b & LowWord);
    const quint64 highHigh = (a >> 32) * (b >> 32);
    // Each of the three terms is below 2^32, so middle cannot overflow; its upper half is the
    // carry that goes into high.
    const quint64 middle = (lowLow >> 32) + (lowHigh & LowWord) + (highLow & LowWord);
    low = (middle << 32) | (lowLow & LowWord);
    high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

} // namespace

std::optional<Decimal::Units> Decimal::Units::of(quint64 high, quint64 low, bool negative)
{
    // a magnitude of 2^127 exists only below zero
    if (high >= HighestBit && !(negative && high == HighestBit && low == 0))
        return std::nullopt;
    Units units;
    units.m_high = high;
    units.m_low = low;
    // A zero magnitude never keeps the negative flag, so no "-0" exists and zeros compare equal.
    units.m_negative = negative && (high != 0 || low != 0);
    return units;
}

std::optional<Decimal::Units> Decimal::Units::plus(const Units &other) const
{
    if (isNegative() == other.isNegative()) {
        // The low halves may wrap; the carry into the high half is detected as the sum coming out
        // below one of its terms.
        const quint64 low = m_low + other.m_low;
        quint64 high = 0;
        if (qAddOverflow(m_high, other.m_high, &high) || qAddOverflow(high, quint64(low < m_low), &high))
            return std::nullopt;
        return of(high, low, isNegative());
    }
    // opposite signs: the smaller magnitude taken from the larger, which gives the sign
    const bool otherLarger = other.m_high > m_high || (other.m_high == m_high && other.m_low > m_low);
    const Units &larger = otherLarger ? other : *this;
    const Units &smaller = otherLarger ? *this : other;
    // When the low half of the larger magnitude is the smaller one, one is borrowed from its high
    // half.
    const quint64 borrow = larger.m_low < smaller.m_low;
    return of(larger.m_high - smaller.m_high - borrow, larger.m_low - smaller.m_low, larger.isNegative());
}

std::optional<Decimal::Units> Decimal::Units::times(const Units &other) const
{
    // two high halves would make a product of 2^128 or more
    if (m_high != 0 && other.m_high != 0)
        return std::nullopt;
    quint64 high = 0;
    quint64 low = 0;
    // The product of the low halves is kept in full; each cross term must fit in 64 bits and lands
    // only in the high half.
    multiplyFully(m_low, other.m_low, high, low);
    quint64 crossOne = 0;
    quint64 crossTwo = 0;
    if (qMulOverflow(m_high, other.m_low, &crossOne) || qMulOverflow(m_low, other.m_high, &crossTwo)
        || qAddOverflow(high, crossOne, &high) || qAddOverflow(high, crossTwo, &high))
        return std::nullopt;
    return of(high, low, isNegative() != other.isNegative());
}

int Decimal::Units::takeLastDigit()
{
    // long division by ten in 32-bit steps: each step divides a number below 10 * 2^32
    const quint64 upper = ((m_high % 10) << 32) | (m_low >> 32);
    const quint64 lower = ((upper % 10) << 32) | (m_low & LowWord);
    m_high /= 10;
    m_low = ((upper / 10) << 32) | (lower / 10);
    return int(lower % 10);
}

bool Decimal::Units::scaleUp(int by)
{
    for (int i = 0; i < by; ++i) {
        // Each step goes through times, so an overflow stops the loop and leaves *this as it was
        // before that step.
        const std::optional<Units> scaled = times(Units(10, false));
        if (!scaled)
            return false;
        *this = *scaled;
    }
    return true;
}

void Decimal::Units::stepAwayFromZero()
{
    // When the low half wraps to zero, the carry goes into the high half.
    if (++m_low == 0)
        ++m_high;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }

    quint64 magnitude = 0;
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
        // Eighteen decimal digits stay below 2^64, so magnitude cannot wrap; leading zeros count
        // too.
        if (++digits > MaxDigits)
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (seenPoint)
            ++scale;
    }
    // An empty text or a lone "." gives nothing. "12.5" gives magnitude 125 with scale 1.
    if (digits == 0)
        return std::nullopt;
    return Decimal(Units(magnitude, negative), scale);
}

std::optional<Decimal> Decimal::parseAmount(QStringView text)
{
    // Signs and blanks are refused here, before parse, which would accept them.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    return plain ? parse(text) : std::nullopt;
}

std::optional<Decimal> Decimal::plus(const Decimal &other) const
{
    // For 1.5 + 0.25: the scale is 2, and 150 + 25 = 175, which is 1.75.
    const int scale = std::max(m_scale, other.m_scale);
    Units left = m_units;
    Units right = other.m_units;
    if (!left.scaleUp(scale - m_scale) || !right.scaleUp(scale - other.m_scale))
        return std::nullopt;
    const std::optional<Units> sum = left.plus(right);
    if (!sum)
        return std::nullopt;
    return Decimal(*sum, scale);
}

std::optional<Decimal> Decimal::times(const Decimal &other) const
{
    const std::optional<Units> product = m_units.times(other.m_units);
    if (!product || m_scale + other.m_scale > MaxScale)
        return std::nullopt;
    return Decimal(*product, m_scale + other.m_scale);
}

Decimal Decimal::rounded(int scale) const
{
    // Asking for as many decimals as the value has, or more, leaves it unchanged and unpadded.
    if (scale < 0 || scale >= m_scale)
        return *this;
    Units quotient = m_units;
    int dropped = 0;
    // The last digit taken is the one right after the digits kept. Rounding 2.349 to one decimal
    // takes 9, then 4, so dropped is 4 and the result is 2.3.
    for (int i = scale; i < m_scale; ++i)
        dropped = quotient.takeLastDigit();
    // half away from zero: the first digit dropped decides
    if (dropped >= 5)
        quotient.stepAwayFromZero();
    return Decimal(quotient, scale);
}

QString Decimal::toString(int decimals) const
{
    decimals = decimals < 0 ? m_scale : std::min(decimals, MaxScale);
    Decimal value = rounded(decimals);
    Units units = value.m_units;
    // a value with fewer decimals than asked for is padded with zeros
    if (value.m_scale < decimals && !units.scaleUp(decimals - value.m_scale))
        return QString();

    const bool negative = units.isNegative();
    QString digits;
    // A do-while loop, so that zero still gives the digit "0".
    do {
        digits.prepend(QChar(u'0' + units.takeLastDigit()));
    } while (!units.isZero());
    // Value 5 shown with two decimals: "5" becomes "005" and then "0.05".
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
    // The decimal point and the sign are not counted; only digits are held against MaxDigits.
    return !text.isEmpty() && std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) <= MaxDigits;
}
