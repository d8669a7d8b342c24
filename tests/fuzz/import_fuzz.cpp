// Fuzz target for the text import: any bytes, read as a diamond and as a
// gemstone certificate file, must either add every record or none, hold no
// control character in what it adds, and never crash; decoded as one run of
// lines, they must read as decoded line by line. The input goes through
// a memory file, so the real file path is used.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/engine/dataview.h"
#include "runtime/engine/textdecode.h"
#include "model/definitions.h"

namespace {

// Counts the records a file holds: non-blank lines.
long records(const uint8_t* data, size_t size) {
    long n = 0;
    bool content = false;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            n += content;
            content = false;
        } else if (data[i] != '\r') {
            content = true;
        }
    }
    return n + content;
}

void importBoth(const std::string& path, long expected) {
    for (const char* name : {"datawin_zs", "datawin_bs"}) {
        vandra::engine::DataView dv(name);
        const long added = dv.importfile(path);
        if (added < 0) {
            if (dv.rowcount() != 0 || !dv.lastProblem()) std::abort();  // nothing added, and said why
        } else if (added != dv.rowcount() || dv.rowcount() > expected) {
            std::abort();  // a file is imported whole or not at all
        } else {
            // No imported text holds a control character.
            for (long row = 1; row <= dv.rowcount(); ++row)
                for (int column = 0; column < int(dv.def().columns.size()); ++column)
                    if (vandra::engine::hasControlCharacter(dv.getitemstring(row, vandra::engine::ColumnIndex(column)).value_or(""))) std::abort();
            // A second import appends the same records after the first ones.
            if (dv.importfile(path) != added || dv.rowcount() != 2 * added) std::abort();
        }
    }
}

// The import decodes many lines in one call; the line-by-line decoding must
// agree: both fail, or both give the same text.
void decodeAlike(std::string_view bytes) {
    using vandra::engine::FileEncoding;
    for (const FileEncoding encoding : {FileEncoding::Gbk, FileEncoding::Utf8}) {
        vandra::engine::LineDecoder decoder(encoding);
        std::string joined, line;
        bool every = true;
        for (size_t at = 0; every && at <= bytes.size();) {
            const size_t end = std::min(bytes.find('\n', at), bytes.size());
            every = decoder.decode(bytes.substr(at, end - at), line);
            joined += line;
            if (end < bytes.size()) joined += '\n';
            at = end + 1;
        }
        std::string buffer;
        std::string_view text;
        const bool whole = decoder.decodeLines(bytes, buffer, text);
        if (whole != every || (whole && text != joined)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (vandra::model::registerDefinitions(), true);
    (void)registered;
    decodeAlike(std::string_view(reinterpret_cast<const char*>(data), size));
    const int fd = memfd_create("import", 0);
    if (fd < 0) return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    importBoth("/proc/self/fd/" + std::to_string(fd), records(data, size));
    close(fd);
    return 0;
}
