// The other process of the backup tests, on the data source the test set up
// (ODBCINI is inherited):
//   backup_worker write          inserts numbered items one commit at a time until killed
//   backup_worker hold           keeps a connection to the database open until killed
//   backup_worker backup FOLDER  takes one backup into FOLDER
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "admin/backup/core/backup_copy.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

int writeItems(Transaction& tx) {
    for (int n = 1;; ++n) {
        char number[32];
        std::snprintf(number, sizeof number, "W%07d", n);
        if (!test::insertRow(tx, "xql", {{"zsh", Value(std::string(number))}, {"sc", Value(std::string("未售出"))}}) ||
            tx.commit() != 0) {
            std::fprintf(stderr, "write failed: %s\n", tx.sqlerrtext().c_str());
            return 1;
        }
        if (n == 1) std::printf("writing\n"), std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Transaction::ensureUtf8Locale();
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "backup" && argc == 3) {
        const auto outcome = backup::makeBackup({"DSN=ormul;UID=dba;PWD=73461", argv[2], DateTime::now(), {}});
        std::printf("%s\n", outcome.ok() ? outcome.path.c_str() : outcome.detail.c_str());
        return outcome.ok() ? 0 : 1;
    }
    Transaction tx;
    test::connectOther(tx);
    if (mode == "write") return writeItems(tx);
    if (mode == "hold") {
        auto st = tx.prepare("SELECT COUNT(*) FROM xql");
        st->execute();
        st->fetch();
        st->closeCursor();
        tx.end(false);
        std::printf("holding\n");
        std::fflush(stdout);
        for (;;) ::pause();
    }
    return 2;
}
