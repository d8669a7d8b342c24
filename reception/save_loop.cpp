/*
 * Runs the reception save. It claims the shared connection and gives up before any row when
 * another task holds it or the database files were replaced. Otherwise it reads, checks and
 * inserts rows 1..addrow in order under a progress dialog. Per-row reasons gather in SaveOutcome,
 * which lastTriedRow and summaryText turn into the window's state and its message.
 */
#include "reception/save_loop.h"

#include "runtime/db/file_guard.h"
#include "reception/item_insert.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/progress.h"

namespace vandra::reception {
namespace {

// The summary lists at most this many refused rows; the rest are counted.
constexpr size_t kListedRefusals = 20;

std::string rowText(long row) { return "第" + std::to_string(row) + "行"; }

// Checks and stores one row of a known category; the reason when it was not stored.
std::optional<std::string> storeRow(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record,
                                    const engine::Definition& grid) {
    // The checks run first, so a record they refuse never reaches the database.
    if (auto why = refusalOf(record, target, grid)) return why;
    const auto refused = insertItem(claim, target, record);
    if (!refused) return std::nullopt;
    switch (refused->kind) {
        // InsertFailed leaves the switch and gets the general insert message below.
        case ItemRefusal::Kind::NumberTaken: return messages::numberTakenText(record.zsh.value_or(""));
        case ItemRefusal::Kind::CommitFailed: return messages::rowCommitFailedText(refused->db);
        case ItemRefusal::Kind::InsertFailed: break;
    }
    return messages::rowInsertFailedText(refused->db);
}

}  // namespace

SaveOutcome saveRows(QWidget* parent, long addrow, const RowReader& readRow, const engine::Definition& grid,
                     Transaction& tx) {
    SaveOutcome outcome;
    // The claim lasts the whole loop, and each insertItem opens its own unit of work through it.
    ConnectionClaim claim(tx, "存盘");
    if (!claim.held()) {
        outcome.refused = messages::busyText(claim.heldBy());
        return outcome;
    }
    if (auto why = databaseFilesReplaced(tx)) {
        outcome.refused = messages::fileFaultText(*why);
        return outcome;
    }
    ui::Progress progress(parent, QStringLiteral("正在存盘……"), addrow);
    for (long xhbl = 1; xhbl <= addrow; ++xhbl) {
        // step gets the number of rows already done; a false return means a cancel, and the row
        // about to be read becomes the first untried one.
        if (!progress.step(xhbl - 1)) {
            outcome.cancelledAtRow = xhbl;
            break;
        }
        const ReceptionRecord record = readRow(xhbl);
        const std::optional<Target> target = targetOf(record.syh);
        // The loop stops here without reading later rows; rows stored before it stay committed.
        if (!target) {
            outcome.unknownCategoryRow = xhbl;
            break;
        }
        if (auto why = storeRow(claim, *target, record, grid))
            outcome.refusals.push_back(rowText(xhbl) + "：" + *why);
        else
            ++outcome.stored;
    }
    outcome.reconnected = claim.reconnected();
    return outcome;
}

long SaveOutcome::lastTriedRow(long addrow) const {
    if (!refused.empty()) return 0;
    // A cancel at row 4 means rows 1 to 3 were tried, so this returns 3.
    if (cancelledAtRow > 0) return cancelledAtRow - 1;
    // The row with the unknown category counts as tried, because it ended the loop and is
    // reported.
    if (unknownCategoryRow > 0) return unknownCategoryRow;
    return addrow;
}

std::string unknownCategoryText(long row) { return rowText(row) + "数据类型错误"; }

std::string summaryText(const SaveOutcome& outcome) {
    if (!outcome.refused.empty()) return outcome.refused;
    std::string text = "共存入" + std::to_string(outcome.stored) + "条记录。";
    if (!outcome.refusals.empty()) {
        text += "\n未能存入" + std::to_string(outcome.refusals.size()) + "条：";
        // With 25 refusals the header says 25, the first 20 are listed, and "……" marks the rest.
        for (size_t i = 0; i < outcome.refusals.size() && i < kListedRefusals; ++i)
            text += "\n" + outcome.refusals[i];
        if (outcome.refusals.size() > kListedRefusals)
            text += "\n……";
    }
    if (outcome.unknownCategoryRow > 0) text += "\n" + rowText(outcome.unknownCategoryRow) + "起未存入。";
    if (outcome.cancelledAtRow > 0)
        text += "\n存盘已取消，" + rowText(outcome.cancelledAtRow) + "起未存入。";
    if (outcome.reconnected) text += "\n与数据库的连接曾经中断，已重新连接。";
    return text;
}

}  // namespace vandra::reception
