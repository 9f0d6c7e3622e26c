#pragma once

#include <clocale>

#include <QRegularExpression>
#include <QString>

// What the clerk reads is Chinese whatever the system's language. The system's own texts of a failure
// ("File too large", "Operation not permitted") are English where the system runs in the C locale, as
// on most shops' machines: a test that sets it sees any of them that gets through.
namespace ClerksWords {

inline void useEnglishSystemTexts()
{
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
}

// Chinese, with no English word in it (short upper-case names such as "MB" or "U+" are no words).
inline bool inClerksWords(const QString &text)
{
    static const QRegularExpression english(QStringLiteral("[A-Za-z]*[a-z]{2,}"));
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    return text.contains(chinese) && !text.contains(english);
}

} // namespace ClerksWords
