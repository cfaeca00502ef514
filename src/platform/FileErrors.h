#pragma once

// The numbers file failures have always been reported with, wherever the
// program reads or writes a file.
namespace lv::fileerrors {

constexpr int kFileNotFound = 53;
constexpr int kDiskFull = 61;
constexpr int kPastEndOfFile = 62;
constexpr int kFileAccess = 75;
constexpr int kPathNotFound = 76;

} // namespace lv::fileerrors
