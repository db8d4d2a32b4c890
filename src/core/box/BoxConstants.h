#pragma once

#include <QtGlobal>

// The box link: one GATT service with one characteristic, written and read by the commands.
namespace BoxLink {

inline constexpr const char* serviceUUID = "0000fe80-cc7a-482a-984a-7f2ed5b3e58f";
inline constexpr const char* charUUID = "0000fe81-8e22-4541-9d4c-21edae82ed19";
// The MTU asked for after connecting, and the length of a request chunk in characters.
inline constexpr int maxMTU = 240;

// Written after the last request chunk; the box leaves it in place until its answer is ready.
inline constexpr char endMark = '#';
// A read of this single byte ends an answer.
inline constexpr char answerEnd = '\x00';
// A read of this single byte gives the count command no count.
inline constexpr char noCount = '\x01';

// The most answer bytes one command takes before it gives up. The largest real answer, the
// long list of a box with 500 meters, is about 43 KiB (239 reads); this leaves room for six
// times as many meters or long hints, and stops a box that sends without end long before the
// memory of a phone notices.
inline constexpr qsizetype maxAnswerBytes = 256 * 1024;

// A meter number as the box takes it: this many ASCII digits, leading zeros included.
inline constexpr qsizetype meterNumberDigits = 8;

} // namespace BoxLink

// Command ids.
namespace BoxCommand {

// Installation list: short and long form, replace it, remove one meter, set one meter's hint.
inline constexpr quint8 zaehlerlistKurz = 21;
inline constexpr quint8 zaehlerlistLang = 22;
inline constexpr quint8 zaehlerlistSetzen = 24;
inline constexpr quint8 zaehlerLoesen = 25;
inline constexpr quint8 zaehlerHinweis = 26;
// Scan: the count of meters found, and the list of them.
inline constexpr quint8 scanlistAnzahl = 30;
inline constexpr quint8 scanlist = 31;
// Status counts per type and per manufacturer: of the meters known, and of the scan.
inline constexpr quint8 scanStatusZaehler = 40;
inline constexpr quint8 scanStatusHersteller = 41;
inline constexpr quint8 statusZaehler = 42;
inline constexpr quint8 statusHersteller = 43;

} // namespace BoxCommand
