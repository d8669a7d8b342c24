#pragma once
// A diamond certificate import file of any size, written in GBK.
#include <string>

namespace vandra::bench {

// Writes `rows` inlaid records with inspection dates spread over January 2024.
void writeDiamondFile(const std::string& path, long rows);

// Converts GBK bytes to UTF-8 (the baseline's decoding).
std::string gbkToUtf8(const std::string& gbk);

}  // namespace vandra::bench
