/*
 * Holds the fixed demo content as constexpr tables and hands each one out as a read-only span
 * through six accessor functions. Users refer to property numbers, and properties, places,
 * streets, occupant names and flat positions feed the generator that turns them into database
 * rows. Each span points at static storage, so it stays valid for the whole run and the table
 * entries are not copied.
 */
#include "DemoCatalog.h"

namespace DemoCatalog {

namespace {

// Property numbers a user is granted. A grant takes effect only where a number equals some
// Property::nr in propertyTable, because the generator compares the strings one by one; this list
// covers all five catalog properties.
constexpr const char* readerProperties[] = {"1001", "1002", "1003", "1004", "1005"};
constexpr const char* tenantProperties[] = {"1003"};
constexpr const char* guestProperties[] = {"1001", "1003"};
// A single property, so this login sees only property 1005.
constexpr const char* pinProperties[] = {"1005"};

// Secrets only as salted hashes; README.md lists the demo logins for people.
// clang-format off
constexpr User userTable[] = {
    {"ableser",
     "pbkdf2-sha256$20000$1b746133dfce4bb85f3c774374fc0dac$26d637995cc0736823d8d49d8eaa4a217403747c2e48ed45ddf9204ab55b2bbd", false,
     "Herr", "Brandt", "Jonas", "Hafenstraße 4", "28217", "Bremen",
     "j.brandt@zelvora-demo.de", "0421 556677", "0421 556678",
     false, true, true, false, false, false, readerProperties},
    {"mieter",
     "pbkdf2-sha256$20000$61328431d3e7aeb718e03bcd348cd9f9$48661c775af83034416e374cfd7abeb69fe62b78fb6b6766cbdd40e6392f532d", false,
     "Frau", "Schulz", "Petra", "Kirchgasse 7", "80331", "München",
     "petra.schulz@example.org", "089 123456", nullptr,
     true, false, false, false, false, false, tenantProperties},
    {"gastleser",
     "pbkdf2-sha256$20000$ba93608da6275ee1c5c2777130f40f28$290acafea3128dd0345ac3644f106a88fd11a2ac511e091c3cb1ccd642b94e38", false,
     "Herr", "Nowak", "Piotr", "Bahnhofstraße 19", "30159", "Hannover",
     "p.nowak@zelvora-demo.de", "0511 998877", nullptr,
     false, true, false, false, false, false, guestProperties},
    {"pin",
     "pbkdf2-sha256$20000$be02ca02ddd5e960b0dba523f1db004c$ca21fd34571a85463bbd386475b485fe9729be74ea8b4be7eadc9f7a3b1c8057", true,
     "Frau", "Vogel", "Lena", "Rosenweg 22", "50667", "Köln",
     "l.vogel@zelvora-demo.de", "0221 445566", nullptr,
     false, true, true, false, false, false, pinProperties},
    {adminLogin,
     "pbkdf2-sha256$20000$a90f08f7b0f5e5e3f86dd27287ce6ca9$8779d9222d9adf0e98effa9c3c52ef151e620fa2b85e58f0f1d4e013f774227d", false,
     "Frau", "Albers", "Katrin", "Domplatz 1", "48143", "Münster",
     "k.albers@zelvora-demo.de", "0251 101010", "0251 101011",
     false, true, true, true, true, true, readerProperties},
    {bulkLogin,
     "pbkdf2-sha256$20000$3137c637611ac23b8bfab0fda32c6fc7$5b0de1e3d95258f1155e47a000895ec4da3227931b1cd3b096691603b52a814a", false,
     "Herr", "Keller", "Tim", "Marktplatz 2", "69117", "Heidelberg",
     "t.keller@zelvora-demo.de", "06221 202020", nullptr,
     false, true, true, false, false, false, {}},
};
// clang-format on

constexpr Property propertyTable[] = {
    {"1001", "Lindenstraße 12", "10969", "Berlin", 4, true, false, 50, false, nullptr, 0, false},
    {"1002", "Am Hafen 3", "20457", "Hamburg", 3, false, true, 0, false, nullptr, 0, false},
    // The tenant lives in the first flat here.
    {"1003", "Kirchgasse 7", "80331", "München", 5, false, false, 30, true, "Schulz, Petra", 0,
     false},
    {"1004", "Schillerplatz 1", "04109", "Leipzig", 3, false, false, 0, false, nullptr, 2, true},
    {"1005", "Rosenweg 22", "50667", "Köln", 2, false, false, 100, false, nullptr, 0, false},
};

// Postal code and town pairs for generated properties. A pair is drawn as a whole, so a generated
// address never mixes one entry's code with another entry's town.
constexpr Place placeTable[] = {
    {"10115", "Berlin"},    {"20095", "Hamburg"},   {"80331", "München"},    {"50667", "Köln"},
    {"60311", "Frankfurt"}, {"70173", "Stuttgart"}, {"40213", "Düsseldorf"}, {"04109", "Leipzig"},
    {"01067", "Dresden"},   {"30159", "Hannover"},  {"90402", "Nürnberg"},   {"28195", "Bremen"},
};

// Street names for generated properties; the generator appends a house number from 1 to 120.
constexpr const char* streetTable[] = {
    "Hauptstraße", "Bahnhofstraße", "Gartenweg",    "Schulstraße",    "Bergstraße",
    "Lindenallee", "Ringstraße",    "Mühlenweg",    "Parkstraße",     "Am Markt",
    "Feldstraße",  "Wiesenweg",     "Goethestraße", "Eichendorffweg", "Uferstraße",
};

// Occupant names in "surname, first name" form, drawn at random for every flat that has no fixed
// first occupant.
constexpr const char* occupantTable[] = {
    "Schulz, Petra", "Meyer, Karl",   "Yilmaz, Aylin", "Fischer, Jan", "Wagner, Eva",
    "Becker, Tom",   "Hoffmann, Ida", "Schäfer, Ole",  "Koch, Marie",  "Richter, Paul",
    "Klein, Sophie", "Wolf, Lukas",   "Neumann, Mia",  "Schwarz, Ben", "Zimmermann, Lea",
};

// Flat positions, taken as entry (f - 1) modulo the seven entries for flat f, so flat 8 wraps back
// to the first entry.
constexpr const char* positionTable[] = {
    "EG links", "EG rechts", "1. OG links", "1. OG rechts", "2. OG links", "2. OG rechts", "DG",
};

} // namespace

// The array converts to a span of its full length. Users are inserted in this order, so their
// database ids follow it.
std::span<const User> users()
{
    return userTable;
}
// Properties are built in this order, and each one takes its random draws from the shared stream
// in turn.
std::span<const Property> properties()
{
    return propertyTable;
}
std::span<const Place> places()
{
    return placeTable;
}
// The const char* const element type lets callers read entries but not repoint them.
std::span<const char* const> streets()
{
    return streetTable;
}
std::span<const char* const> occupants()
{
    return occupantTable;
}
std::span<const char* const> positions()
{
    return positionTable;
}

} // namespace DemoCatalog
