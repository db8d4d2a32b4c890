#pragma once

#include <span>

// The fixed content of the demo: who logs in and which properties they look after.
// Volume (flats, meters, readings, generated properties) comes from DemoData.
namespace DemoCatalog {

struct User
{
    const char* login;      // for a PIN user only a name for the generator; it has no login
    const char* secretHash; // PasswordHasher form of the password, or of the PIN
    bool isPin;
    const char* anrede;
    const char* name;
    const char* vorname;
    const char* strasse;
    const char* plz;
    const char* ort;
    const char* email;
    const char* telefon;
    const char* fax; // nullptr: answered as JSON null
    bool istMieter;
    bool istAbleser;
    bool kannAblesen;
    bool istAdmin;
    bool istVerwalter;
    bool istFirmaAdmin;
    std::span<const char* const> properties; // numbers of the demo properties
};

struct Property
{
    const char* nr;
    const char* strasse;
    const char* plz;
    const char* ort;
    int flats;
    bool propertyMeters;
    bool dataPoint;
    int recentPercent;         // share of meters with a reading in the last days
    bool heatMeters;           // heat meters instead of heat cost allocators
    const char* firstOccupant; // nullptr: a random one
    int flatWithoutPosition;   // 0: every flat has a "Lage"
    bool lastFlatEmpty;        // the last flat has no meters
};

struct Place
{
    const char* plz;
    const char* ort;
};

inline constexpr const char* adminLogin = "verwalter";
inline constexpr const char* bulkLogin = "massen";

std::span<const User> users();
std::span<const Property> properties();
std::span<const Place> places();
std::span<const char* const> streets();
std::span<const char* const> occupants();
std::span<const char* const> positions();

} // namespace DemoCatalog
