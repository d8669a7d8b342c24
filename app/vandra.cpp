#include "app/vandra.h"

#include "runtime/db/transaction.h"
#include "runtime/messages/problem_text.h"
#include "model/definitions.h"
#include "model/schema.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/registry.h"
#include "app/win_main.h"
#include "admin/backup/backup_actions.h"
#include "admin/backup/backup_runner.h"
#include "admin/sign_in.h"

namespace vandra {

void application::create() {
    appname = "vandra";
    sqlca();  // the default transaction exists from here on
    model::registerDefinitions();
}

void application::destroy() {
    admin::BackupRunner::instance().wait();  // a backup under way ends whole
    sqlca().disconnect();
}

bool application::open(const std::string& /*commandline: not read*/) {
    Transaction& tx = sqlca();
    // The start's reads stand alone, without a transaction to begin and end
    // around each (one round trip each to a server over the network).
    tx.autocommit = true;
    tx.dbparm = "ConnectString='DSN=ormul;UID=dba;PWD=73461'";
    tx.connect();
    if (tx.sqlcode() != 0) {
        const std::string why =
            tx.refusedDbms().empty() ? tx.sqlerrtext() : messages::unsupportedDbmsText(tx.refusedDbms());
        ui::messagebox(nullptr, QStringLiteral("不能连接数据库."), QString::fromStdString(why));
        return false;
    }
    // An empty database gets its tables; existing ones are left alone.
    if (model::createMissingTables(tx) != 0) {
        ui::notice(nullptr,
                       QStringLiteral("不能建立数据表：\n") + QString::fromStdString(tx.sqlerrtext()));
        return false;
    }
    if (!admin::readOperators(nullptr)) return false;
    // From here every piece of work is a unit of work that commits or rolls back.
    if (tx.setAutocommit(false) != 0) {
        ui::messagebox(nullptr, QStringLiteral("不能连接数据库."), QString::fromStdString(tx.sqlerrtext()));
        return false;
    }
    // Once the shop has operators, someone signs in before any window opens.
    if (!admin::signInAtStart(nullptr)) return false;
    win_main* main = ui::ref<win_main>().open();
    // The day's first start backs the database up, beside the windows.
    admin::startDailyBackup(main, [main](const QString& text) { main->setBackupText(text); });
    return true;
}

}  // namespace vandra
