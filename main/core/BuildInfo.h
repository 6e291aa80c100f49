#pragma once
// Build constants: the program's version, its release code name and build month.

namespace Tavo::BuildInfo {

inline constexpr int MajorVersion = 3;
inline constexpr int MinorVersion = 9;
inline constexpr int Release = 3;
inline constexpr const char* VersionText = "3.9.3";
inline constexpr const char* ProductName = "Tavo";
inline constexpr const char* Generator = "Tavo 3.9.3";
inline constexpr const char* CodeName = "Rudna";
inline constexpr const char* BuildMonth = "08/2020";

} // namespace Tavo::BuildInfo
