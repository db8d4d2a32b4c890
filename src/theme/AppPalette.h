/*
 * Exposes the application's colours to QML through one AppPalette object. The theme-dependent
 * properties are computed from isLight, which asks the ThemeBloc the palette was given. They all
 * share the themeChanged signal, so one theme switch makes QML re-read every one of them. The rest
 * are CONSTANT and come from static getters over the AppColors constants. of turns an ARGB
 * constant into a QColor and keeps its alpha. The two window button sets come from buttonColors
 * and closeButtonColors.
 */
#pragma once

#include "theme/AppColors.h"
#include "theme/WindowButtonColors.h"

#include <QColor>
#include <QObject>

class ThemeBloc;

// The colours screens draw with: fixed ones by meaning, and the ones that follow the theme.
// Screens name a colour here instead of spelling it.
class AppPalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool light READ isLight NOTIFY themeChanged)
    // Green in the light theme, yellow in the dark one.
    Q_PROPERTY(QColor accent READ accent NOTIFY themeChanged)
    Q_PROPERTY(QColor text READ text NOTIFY themeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY themeChanged)
    Q_PROPERTY(QColor card READ card NOTIFY themeChanged)
    Q_PROPERTY(QColor field READ field NOTIFY themeChanged)
    // The box screens: page and bar backgrounds, and the hint field.
    Q_PROPERTY(QColor boxPage READ boxPage NOTIFY themeChanged)
    Q_PROPERTY(QColor boxBar READ boxBar NOTIFY themeChanged)
    Q_PROPERTY(QColor boxHintField READ boxHintField NOTIFY themeChanged)

    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QColor dark READ dark CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor faintGrey READ faintGrey CONSTANT)
    // A row whose meters are all read.
    Q_PROPERTY(QColor readRow READ readRow CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor info READ info CONSTANT)
    Q_PROPERTY(QColor deleteAction READ deleteAction CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor hint READ hint CONSTANT)
    Q_PROPERTY(QColor boxTabAccent READ boxTabAccent CONSTANT)
    Q_PROPERTY(QColor boxAdapterOff READ boxAdapterOff CONSTANT)
    Q_PROPERTY(QColor boxConnectedRow READ boxConnectedRow CONSTANT)
    Q_PROPERTY(QColor boxStopButton READ boxStopButton CONSTANT)
    // The Windows title bar's own buttons: minimise and maximise, and close.
    Q_PROPERTY(WindowButtonColors windowButtons READ windowButtons CONSTANT)
    Q_PROPERTY(WindowButtonColors closeWindowButton READ closeWindowButton CONSTANT)

public:
    // theme is held by reference and must outlive the palette.
    explicit AppPalette(ThemeBloc& theme, QObject* parent = nullptr);

    // ThemeState starts dark, so a new palette reports the dark theme until the bloc receives a
    // light event.
    bool isLight() const;
    QColor accent() const { return isLight() ? green() : yellow(); }
    QColor text() const { return isLight() ? black() : white(); }
    QColor background() const { return isLight() ? white() : black(); }
    QColor card() const { return isLight() ? white() : dark(); }
    // In the dark theme, fields take the grey of the dark search field.
    QColor field() const { return isLight() ? white() : of(AppColors::darkFieldGrey); }
    // In the light theme the box page is faintGrey, which keeps that constant's partial alpha.
    QColor boxPage() const { return isLight() ? faintGrey() : black(); }
    // Always equal to background: white in the light theme, black in the dark one.
    QColor boxBar() const { return background(); }
    // In the dark theme the hint field uses the dark hint grey, not the field grey.
    QColor boxHintField() const { return isLight() ? white() : of(AppColors::boxDarkHintGrey); }

    static QColor yellow() { return of(AppColors::yellowColor); }
    static QColor green() { return of(AppColors::greenColor); }
    static QColor black() { return of(AppColors::blackColor); }
    static QColor dark() { return of(AppColors::darkColor); }
    static QColor white() { return of(AppColors::whiteColor); }
    static QColor faintGrey() { return of(AppColors::greyColor); }
    static QColor readRow() { return of(AppColors::stateColorGreen); }
    static QColor primary() { return of(AppColors::primaryBlue); }
    static QColor error() { return of(AppColors::errorRed); }
    static QColor success() { return of(AppColors::successGreen); }
    static QColor info() { return of(AppColors::infoBlue); }
    static QColor deleteAction() { return of(AppColors::deleteRed); }
    static QColor border() { return of(AppColors::borderGrey); }
    static QColor hint() { return of(AppColors::hintGrey); }
    static QColor boxTabAccent() { return of(AppColors::boxTabOrange); }
    static QColor boxAdapterOff() { return of(AppColors::boxAdapterOffGrey); }
    static QColor boxConnectedRow() { return of(AppColors::boxConnectedGreen); }
    static QColor boxStopButton() { return of(AppColors::boxStopRed); }
    // A new set is built on each read; its values never change, so the CONSTANT declaration holds.
    static WindowButtonColors windowButtons() { return buttonColors(); }
    static WindowButtonColors closeWindowButton() { return closeButtonColors(); }

    // The tint of a file kind ("pdf", "xml", "csv", "image", "video"); the text colour for any
    // other.
    Q_INVOKABLE QColor fileKind(const QString& kind) const;

signals:
    // Emitted on every ThemeBloc state change, even when the brightness stays the same, so QML may
    // re-read colours that did not change.
    void themeChanged();

private:
    // fromRgba reads the top byte as alpha, so the 0xFF… constants are opaque.
    static QColor of(QRgb rgba) { return QColor::fromRgba(rgba); }

    // Held by reference, not owned.
    ThemeBloc& m_theme;
};
