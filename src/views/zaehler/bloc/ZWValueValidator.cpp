/*
 * Filters reading input down to a leading number with "," as separator, and reads such texts back
 * as numbers; validate() and fixup() apply the same filter.
 */
#include "ZWValueValidator.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

std::optional<QString> ZWValueValidator::filtered(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("[.,]"));
    // Checked before any cutting, so "1.234,5" is refused whole instead of becoming "1,234".
    if (text.count(separator) > 1) {
        return std::nullopt;
    }
    // [0-9], not \d: only ASCII digits; \d would also take other scripts' digits.
    static const QRegularExpression leading(QStringLiteral("^[0-9]+,?[0-9]{0,3}"));
    // Dots become commas before matching, so "12.3456" matches as "12,345". A text without a
    // leading digit gives an empty text, not a refusal.
    const auto match = leading.match(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
    return match.hasMatch() ? match.captured(0) : QString();
}

QString ZWValueValidator::filter(const QString& text)
{
    return filtered(text).value_or(QString());
}

std::optional<double> ZWValueValidator::toNumber(const QString& text)
{
    QString decimal = text;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    // "12," is 12: the filter lets the separator stand before its digits are typed.
    if (decimal.endsWith(QLatin1Char('.'))) {
        decimal.chop(1);
    }
    bool ok = false;
    // The C locale reads "." whatever the device's language is.
    const double value = QLocale::c().toDouble(decimal, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

double ZWValueValidator::number(const QString& text)
{
    return toNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

QValidator::State ZWValueValidator::validate(QString& input, int& pos) const
{
    const auto kept = filtered(input);
    if (!kept) {
        emit refused();
        return Invalid;
    }
    // Any other text, including the empty one, is Acceptable. A cut text moves the cursor back to
    // at most its new end.
    if (*kept != input) {
        input = *kept;
        pos = std::min<int>(pos, int(input.size()));
    }
    return Acceptable;
}

void ZWValueValidator::fixup(QString& input) const
{
    input = filter(input);
}

#include "moc_ZWValueValidator.cpp"
