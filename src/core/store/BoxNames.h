#pragma once

// Names of the local store's boxes; they are part of the stored data and never change.
namespace BoxNames {
inline constexpr const char* cacheBoxName = "testBox16";
inline constexpr const char* saveBoxName = "savePosts";
inline constexpr const char* zwUebernahmeBoxName = "saveZWUebernahme";
} // namespace BoxNames
