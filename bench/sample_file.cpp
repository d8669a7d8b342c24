/*
 * Writes test import files in GB18030 and decodes them back, with one helper that converts a whole
 * string in a single iconv call.
 */
#include "bench/sample_file.h"

#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vandra::bench {
namespace {

std::string convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) throw std::runtime_error("iconv_open");
    // The buffer is twice the input plus 16 bytes; output that does not fit makes iconv return -1,
    // and the helper throws.
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
        iconv_close(cd);
        throw std::runtime_error("iconv");
    }
    iconv_close(cd);
    // Trims the buffer to the bytes actually written.
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::string gbkToUtf8(const std::string& gbk) { return convert(gbk, "UTF-8", "GB18030"); }

void writeDiamondFile(const std::string& path, long rows) {
    std::ostringstream text;
    char line[512];
    for (long i = 0; i < rows; ++i) {
        // For example, i=30 gives day 3, 06:30; the days run only from 1 to 28.
        const int day = int(i % 28) + 1, hour = int(i % 24), minute = int(i % 60);
        // For example, i=5 gives ZS00000005, weight 0.105 and Q000005. %% prints a literal percent
        // sign.
        std::snprintf(line, sizeof line,
                      "1\tZS%08ld\t钻石\t0.%03ld\t圆形\tH\tVS1\t57%%\t43%%\tPt950\tQ%06ld\t备注\t张三\t李四\t"
                      "2024-01-%02d %02d:%02d:00\t良好\t/photos/%ld.jpg\t镶嵌\n",
                      i, 100 + i % 900, i, day, hour, minute, i);
        text << line;
    }
    // The text is built as UTF-8 and converted once; binary mode writes the bytes unchanged.
    std::ofstream(path, std::ios::binary) << convert(text.str(), "GB18030", "UTF-8");
}

}  // namespace vandra::bench
