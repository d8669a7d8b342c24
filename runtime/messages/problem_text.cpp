/*
 * Turns what the engine and database layer report into the operator's Chinese messages.
 * problemText dispatches on the problem's kind: a few kinds are worded directly, the four import
 * kinds go to importText, and every other kind goes to saveText, whose own default covers kinds it
 * does not name. keyOf, lineOf and rowOf build the shared pieces that locate a problem. The
 * driver's wording is kept apart in driverDetails, so a notice can show it only in its details.
 */
#include "runtime/messages/problem_text.h"

#include "runtime/db/dialect.h"
#include "runtime/values/excerpt.h"

namespace vandra::messages {
namespace {

using Kind = engine::Problem::Kind;
using Field = engine::Problem::Field;

std::string number(size_t n) { return std::to_string(n); }
std::string lineOf(const engine::Problem& p) { return "第" + number(p.line) + "行"; }
std::string rowOf(const engine::Problem& p) { return "第" + std::to_string(p.row) + "行"; }

// "证书号 A001": the row's key, "（空）" for an empty key value.
std::string keyOf(const engine::Problem& p) {
    std::string out;
    for (const auto& [label, value] : p.key) {
        if (!out.empty()) out += "，";
        out += label + " " + (value ? *value : std::string("（空）"));
    }
    return out;
}

// Unreadable and any kind not listed here both get the last text.
const char* fieldReason(Field f) {
    switch (f) {
        case Field::ControlCharacter: return "含有控制字符：";
        case Field::Before1601: return "早于1601年1月1日：";
        case Field::Negative: return "不能为负数：";
        case Field::Unreadable: break;
    }
    return "无法识别：";
}

std::string importText(const engine::Problem& p) {
    switch (p.kind) {
        case Kind::FileUnreadable: return "无法读取文件：" + p.path;
        case Kind::LineNotDecodable:
            return lineOf(p) + (p.utf8 ? "含有无法识别的字符（文件应为UTF-8编码）" : "含有无法识别的字符（文件应为GBK编码）");
        case Kind::FieldCount: return lineOf(p) + "有" + number(p.count) + "个字段，应有" + number(p.expected) + "个。";
        // FieldRefused and any other kind reaching here name the line, the column, the field's
        // reason and the refused text.
        default: return lineOf(p) + p.column + fieldReason(p.field) + p.text;
    }
}

std::string saveText(const engine::Problem& p) {
    // Built for every kind, though only some of the texts below use it.
    const std::string where = "（" + keyOf(p) + "），未能存盘。";
    switch (p.kind) {
        case Kind::SaveCancelled: return "存盘已取消，没有存入任何记录。";
        case Kind::NoKey: return "数据窗口" + p.definition + "没有主键，不能存盘。";
        case Kind::NotGbk: return rowOf(p) + p.column + "含有GBK编码中没有的字符：" + p.text + where;
        case Kind::TooWide:
            // Without a key the row cannot be named by its key, so the refused text is shown
            // instead.
            if (p.key.empty()) return rowOf(p) + "的" + p.column + "超过" + std::to_string(p.width) + "字节（一个汉字占2字节）：" + p.text;
            return rowOf(p) + p.column + "超过" + std::to_string(p.width) + "字节" + where;
        case Kind::OutOfRange:
            // Integer digits are precision minus scale: a column of precision 10 and scale 2
            // allows 8 integer digits and 2 decimals.
            return rowOf(p) + p.column + "超出范围：整数最多" + std::to_string(p.precision - p.scale) + "位，小数最多" +
                   std::to_string(p.scale) + "位" + where;
        case Kind::ChangedElsewhere: return keyOf(p) + " 的记录已被他人修改或删除，未能存盘。";
        case Kind::DeleteFailed: return "删除（" + keyOf(p) + "）失败。";
        case Kind::BlankKey: return rowOf(p) + "的" + p.column + "不能为空。";
        // Here count holds the row the repeat matches, not a count.
        case Kind::RepeatedKey: return rowOf(p) + "与第" + std::to_string(p.count) + "行重复：" + p.text;
        case Kind::KeyStillHeld:
            return rowOf(p) + "改成的" + p.text + "在第" + std::to_string(p.count) +
                   "行存盘前仍是该行的代码：互换代码请分两次存盘（先改成别的代码并存盘）。";
        default: return rowOf(p) + "（" + keyOf(p) + "）存盘失败。";
    }
}

}  // namespace

std::string fileFaultText(const FileFault& fault) {
    const std::string stopped = "，为免数据丢失，已停止存盘。请重新启动程序。";
    switch (fault.kind) {
        case FileFault::Kind::DatabaseMoved: return "数据库文件已被移动或替换" + stopped;
        case FileFault::Kind::LogReplaced: return "数据库的日志文件" + fault.log + "已被其他程序删除或替换" + stopped;
        case FileFault::Kind::LockLost: break;
    }
    return "数据库文件的锁定已失效" + stopped;
}

std::string unsupportedDbmsText(const std::string& dbmsName) {
    const std::vector<std::string> supported = supportedDbmsNames();
    std::string choices;  // "甲、乙 或 丙"
    for (size_t i = 0; i < supported.size(); ++i)
        choices += (i == 0 ? "" : i + 1 == supported.size() ? " 或 " : "、") + supported[i];
    return "数据源 ormul 所连接的数据库（" + (dbmsName.empty() ? std::string("未知") : dbmsName) +
           "）不受本程序支持。请使用 " + choices + "。";
}

std::string busyText(const std::string& work) { return "正在" + work + "，请稍候。"; }

std::string reconnectedText() { return "与数据库的连接曾经中断，已重新连接。"; }

std::string notConnectedText() { return "现在连不上数据库，请检查网络或数据库服务器后再试。"; }

std::string problemDetails(const engine::Problem& p) { return driverDetails(p.db); }

std::string codeTakenText() { return "代码已存在（可能刚由其他工作站加入），没有存入任何修改。"; }

std::string commitFailedText() { return "提交失败，没有存入任何修改。"; }

std::string numberTakenText(const std::string& number) { return "编号已存在：" + excerpt(number); }

std::string rowInsertFailedText(const DbError& error) { return "数据库拒绝存入（" + error.firstLine() + "）"; }

std::string rowCommitFailedText(const DbError& error) { return "提交失败（" + error.firstLine() + "）"; }

std::string statementFailedText() { return "数据库操作失败。"; }

std::string driverDetails(const DbError& error) {
    // Empty whenever the driver gave no text, even if a SQLSTATE is set.
    if (error.text.empty()) return {};
    return "SQLSTATE " + error.sqlstate + "：" + error.text;
}

std::string problemText(const engine::Problem& p) {
    switch (p.kind) {
        // No problem gives no text, so a caller can test the result for emptiness.
        case Kind::None: return {};
        case Kind::NoDefinition: return "数据窗口没有定义。";
        case Kind::NoTransaction: return "数据窗口没有设置事务对象。";
        case Kind::Busy: return busyText(p.work);
        case Kind::FetchFailed: return "检索数据失败。";
        case Kind::ArgumentCount: return "检索参数个数不对：应有" + number(p.expected) + "个。";
        case Kind::ValueRefused: return p.column.empty() ? "没有这一列。" : "值不能存入" + p.column + "。";
        case Kind::FileUnreadable:
        case Kind::LineNotDecodable:
        case Kind::FieldCount:
        case Kind::FieldRefused: return importText(p);
        default: return saveText(p);
    }
}

}  // namespace vandra::messages
