#pragma once

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The reading value field's filter: only the leading part of the text that matches
// "^\d+\,?\d{0,3}" remains (digits, at most one comma, at most three digits after it); a text
// that does not start with a digit becomes empty.
//
// In QML (registered as Zelvora 1.0 ZWValueValidator): TextField { validator: ZWValueValidator {} }
// - validate() cuts the text to its leading match in place (pasted text too), like an
// input filter would.
class ZWValueValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;

    // The leading match ("12,3456" -> "12,345", "a1" -> "", ",5" -> "").
    Q_INVOKABLE static QString filter(const QString& text);
    // The number a filtered text stands for: "," read as "." ("12,5" -> 12.5); none for a text
    // that is no number (for example "").
    static std::optional<double> toNumber(const QString& text);
    // For QML: toNumber, NaN when none.
    Q_INVOKABLE static double number(const QString& text);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
