#pragma once

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The reading value field's filter. Both "." (the decimal key of number pads and many phone
// keypads) and "," separate the decimals; the field always shows ",". Only the leading part of
// the text that matches "^\d+,?\d{0,3}" remains (digits, at most one separator, at most three
// digits after it); a text that does not start with a digit becomes empty.
//
// A text with a second separator is refused whole, never cut: pasted "1.234,5" or "1,234.5"
// carry thousands separators, and any guess would save a value a thousand times off.
//
// In QML (registered as Zelvora 1.0 ZWValueValidator): TextField { validator: ZWValueValidator {} }
// - validate() cuts the text to its leading match in place (pasted text too), like an
// input filter would, and rejects the edit with `refused` for a second separator.
class ZWValueValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;

    // The leading match with "," as separator ("12.3456" -> "12,345", "a1" -> "", ",5" -> "");
    // none for a text with more than one separator.
    static std::optional<QString> filtered(const QString& text);
    // For QML: filtered, or "" for a refused text.
    Q_INVOKABLE static QString filter(const QString& text);
    // The number a filtered text stands for: "," read as "." ("12,5" -> 12.5); none for a text
    // that is no number (for example "").
    static std::optional<double> toNumber(const QString& text);
    // For QML: toNumber, NaN when none.
    Q_INVOKABLE static double number(const QString& text);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // An edit was rejected for a second separator.
    void refused() const;
};
