/*
 * Registers installed fallback faces for the three font families that the forms name, once per
 * process. A family the machine already has is skipped, and so is one for which no candidate is
 * installed. Qt then tries the registered faces in candidate order.
 */
#include "font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

struct Substitute
{
    QString family;
    QStringList candidates; // best first; those installed are registered, in this order
};

QList<Substitute> substitutes()
{
    const QString zenHei = QStringLiteral("WenQuanYi Zen Hei");
    const QString microHei = QStringLiteral("WenQuanYi Micro Hei");
    return {
        {QStringLiteral("黑体"), {zenHei, microHei, QStringLiteral("Noto Sans CJK SC")}},
        {QStringLiteral("宋体"),
         {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"), microHei, zenHei}},
        // Latin letters from a face with Arial's widths; Chinese names, as on Windows, from a CJK face
        {QStringLiteral("Arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans"), microHei, zenHei}},
    };
}

} // namespace

void RegisterFontSubstitutions()
{
    // The function-local static runs the lambda on the first call only, and the language makes
    // that start thread-safe. Later calls return at once.
    static const bool registered = [] {
        for (const Substitute &substitute : substitutes()) {
            // A family that is installed under its own name needs no substitute.
            if (QFontDatabase::hasFamily(substitute.family))
                continue;
            QStringList installed;
            for (const QString &candidate : substitute.candidates)
                if (QFontDatabase::hasFamily(candidate))
                    installed << candidate;
            if (!installed.isEmpty())
                QFont::insertSubstitutions(substitute.family, installed);
        }
        return true;
    }();
    Q_UNUSED(registered)
}
