#include "BoundedJson.h"

namespace BoundedJson {

namespace {
// Thrown from the parser callback: it stops the parser at once, where returning false would
// only skip the value and still walk all of its levels.
struct TooDeep
{};
} // namespace

nlohmann::ordered_json parse(std::string_view text, std::string* error)
{
    using Json = nlohmann::ordered_json;
    // `depth` counts the containers around the one that starts.
    const Json::parser_callback_t bound = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bound);
    } catch (const TooDeep&) {
        if (error) {
            *error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
        }
    } catch (const Json::exception& e) {
        if (error) {
            *error = e.what();
        }
    }
    return Json(Json::value_t::discarded);
}

} // namespace BoundedJson
